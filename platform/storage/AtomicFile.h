#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Writes a whole file so that a reader finds the old content or the new one, never a part of either: through a
/// temporary of a unique name created exclusively in the file's own folder, flushed, renamed over the file, and
/// the folder flushed. A link to a regular file stays a link (the file it leads to is replaced). A named pipe, a
/// character device, or the program's standard output or error is written directly, as a stream. Nothing else is
/// written, and nothing the writer did not create is removed.
///
/// The name is resolved once, when the object is made, one link at a time (at most kMaxLinks): a link of another
/// user in a sticky folder everyone may write to is refused unless that user owns the folder, at any point of the
/// way. The folder the file is in stays open from then on, and every later step goes through it, so a folder
/// moved or swapped meanwhile takes the whole write with it or the write fails.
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
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    Kind kind() const { return kind_; }
    /// True when the name itself is a link.
    bool isLink() const { return link_; }
    /// The file a write replaces: `path` itself, or the file a link there leads to.
    const std::filesystem::path& target() const { return target_; }
    /// The open folder of target() (-1 when it could not be opened) and the target's name in it.
    int folder() const { return folder_; }
    const std::string& name() const { return name_; }
    /// What is there, for messages about an entry that is not a regular file: "a named pipe", "a link to a
    /// directory", "the standard output", ...
    const std::string& description() const { return description_; }

    struct Error {
        std::string step;    // what failed, e.g. "cannot create /dir/f.tmp-12"; empty when the reason says it all
        std::string reason;  // the system's error text
        std::string text() const { return step.empty() ? reason : step + ": " + reason; }
    };
    /// Writes `text` as the class comment says. A file that is replaced keeps its permission bits (and its owner
    /// and group where the process may set them); a new one gets `mode` less the umask. False with the error.
    bool write(std::string_view text, mode_t mode, Error& error) const;
    /// Called between the temporary's creation and the rename; false makes the write fail there (tests show
    /// what a failure or a folder moved at that moment leaves).
    void setBeforeRename(std::function<bool()> hook) { beforeRename_ = std::move(hook); }

    /// The most links followed for one name (as the kernel allows); more is taken for a loop.
    static constexpr int kMaxLinks = 40;
    /// Temporary files of `fileName` are this prefix and a number written with no sign and no leading zero, at
    /// most kMaxTemporaryNumber (kMaxTemporaryDigits digits); the prefix is "<fileName>.tmp-", the name cut short
    /// so that the whole fits a file name.
    static std::string temporaryPrefix(const std::string& fileName);
    static constexpr std::uint64_t kMaxTemporaryNumber = 2147483647;
    static constexpr std::size_t kMaxTemporaryDigits = 10;
    /// "a directory", "a named pipe", ... for a file type.
    static const char* kindOf(mode_t mode);
    /// The number that ends `name` after `prefix`, written as above with at most maxDigits digits, or nothing
    /// when the name has another form.
    static std::optional<std::uint64_t> numberAfter(std::string_view name, std::string_view prefix,
                                                    std::size_t maxDigits);

private:
    void resolve();
    void classify(const struct stat& st);
    void refuse(std::string description);
    bool writeStream(std::string_view text, Error& error) const;

    std::filesystem::path path_;
    std::filesystem::path target_;
    std::string name_;
    std::string description_;
    Kind kind_ = Kind::Missing;
    bool link_ = false;
    bool directory_ = false;
    bool kernelLink_ = false;  // a stream reached through one of the kernel's own links (/proc/self/fd/N)
    int folder_ = -1;
    int folderError_ = 0;  // why there is no folder
    int streamFd_ = -1;    // standard output or error when the name is one of them
    struct stat examined_ {};
    std::function<bool()> beforeRename_;
};

}  // namespace platform
