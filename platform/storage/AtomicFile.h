#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Writes a whole file so that a reader finds the old content or the new one, never a part of either: through a
/// temporary of a unique name created exclusively in the file's own folder, flushed, renamed over the file, and
/// the folder flushed. A link to a regular file stays a link (the file it leads to is replaced). A named pipe, a
/// character device, or the program's standard output or error is written directly, as a stream. Nothing else is
/// written, and nothing the writer did not create is removed.
class AtomicFile {
public:
    /// What is at the name, links followed.
    enum class Kind {
        Missing,  // nothing: the write creates the file
        Regular,  // a regular file, or a link to one
        Stream,   // a named pipe, a character device, standard output or error
        Other,    // anything else (a directory, a socket, a link that leads nowhere, ...): never written
    };

    /// Examines what is at `path` now.
    explicit AtomicFile(std::filesystem::path path);

    Kind kind() const { return kind_; }
    /// True when `path` itself is a link.
    bool isLink() const { return link_; }
    /// The file a write replaces: `path` itself, or the file a link there leads to.
    const std::filesystem::path& target() const { return target_; }
    /// What is there, for messages about an entry that is not a regular file: "a named pipe", "a link to a
    /// directory", "the standard output", ...
    const std::string& description() const { return description_; }

    struct Error {
        std::string step;    // what failed, e.g. "cannot create /dir/f.tmp-12"; empty when the reason says it all
        std::string reason;  // the system's error text
        std::string text() const { return step.empty() ? reason : step + ": " + reason; }
    };
    /// Writes `text` as the class comment says; a new file gets `mode` (less the umask). False with the error.
    bool write(std::string_view text, mode_t mode, Error& error) const;
    /// Makes write() fail just before the rename (tests show that the previous file stays intact).
    void setFailBeforeRename(bool fail) { failBeforeRename_ = fail; }

    /// Temporary files of `fileName` are this prefix and a number written with no sign and no leading zero, at
    /// most kMaxTemporaryNumber (kMaxTemporaryDigits digits); the prefix is "<fileName>.tmp-", the name cut short
    /// so that the whole fits a file name.
    static std::string temporaryPrefix(const std::string& fileName);
    static constexpr std::uint64_t kMaxTemporaryNumber = 2147483647;
    static constexpr std::size_t kMaxTemporaryDigits = 10;
    /// The number that ends `name` after `prefix`, written as above with at most maxDigits digits, or nothing
    /// when the name has another form.
    /// "a directory", "a named pipe", ... for a file type.
    static const char* kindOf(mode_t mode);
    static std::optional<std::uint64_t> numberAfter(std::string_view name, std::string_view prefix,
                                                    std::size_t maxDigits);

private:
    bool writeStream(std::string_view text, Error& error) const;

    std::filesystem::path path_;
    std::filesystem::path target_;
    std::string description_;
    Kind kind_ = Kind::Missing;
    bool link_ = false;
    bool directory_ = false;
    int streamFd_ = -1;  // standard output or error when the name is one of them
    bool failBeforeRename_ = false;
};

}  // namespace platform
