/*
 * Keeps a remaining count for a list of enemies, mirrors it in an optional label and raises an
 * event when it reaches zero. The count changes by two routes: `SubtractEnemy` takes one off,
 * while `CheckForDestroyedEnemies` replaces it with the number of listed objects still alive. Both
 * share `eventTriggered`, so whichever reaches zero first raises the event and the other cannot
 * repeat it.
 */
#include "ExtraScript/EnemyCounter.h"

#include "platform/core/Log.h"

using platform::Log;

namespace {
// Composite formatting of the two counts: "{0}" and "{1}" are replaced, "{{" and "}}" give braces, and any
// other item is kept as written, so a format typed in the editor can never fail.
std::string formatCounts(const std::string& format, int arg0, int arg1) {
    std::string out;
    out.reserve(format.size() + 8);
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            // Skipping the second brace keeps it from opening an item, so "{{0}}" comes out as
            // "{0}" and not as a count.
            out += c;
            ++i;
        } else if (c == '{' && i + 2 < format.size() && format[i + 2] == '}' && (format[i + 1] == '0' || format[i + 1] == '1')) {
            out += std::to_string(format[i + 1] == '0' ? arg0 : arg1);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

void EnemyCounter::onStart() {
    // The total is the length of the list, unset entries included.
    totalEnemies = static_cast<int>(enemies.size());
    remainingEnemies = totalEnemies;
    UpdateCounterText();
    Log::info("Counter initialized with " + std::to_string(remainingEnemies) + " objects.");
}

void EnemyCounter::UpdateCounterText() {
    platform::Text* label = counterText.get();
    if (!label) return;
    label->text = prefix + " " + formatCounts(format, remainingEnemies, totalEnemies);
}

void EnemyCounter::SubtractEnemy() {
    if (remainingEnemies <= 0 || eventTriggered) return;
    --remainingEnemies;
    Log::info("Remaining: " + std::to_string(remainingEnemies));
    UpdateCounterText();
    if (remainingEnemies > 0) return;
    // Set before the hook runs, so a listener that calls back into this counter finds the event
    // already spent.
    eventTriggered = true;
    Log::info("All counted objects removed!");
    onAllEnemiesDefeated.invoke();
}

void EnemyCounter::CheckForDestroyedEnemies() {
    int n = 0;
    for (const auto& e : enemies)
        if (e) ++n;
    // An unchanged count ends here, which spares the label a rewrite.
    if (n == remainingEnemies) return;
    remainingEnemies = n;
    UpdateCounterText();
    if (remainingEnemies > 0 || eventTriggered) return;
    eventTriggered = true;
    onAllEnemiesDefeated.invoke();
}

bool EnemyCounter::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<EnemyCounter, 2> ops{
        {{{"SubtractEnemy", &EnemyCounter::SubtractEnemy}, {"CheckForDestroyedEnemies", &EnemyCounter::CheckForDestroyedEnemies}}}};
    return ops.call(this, name);
}
