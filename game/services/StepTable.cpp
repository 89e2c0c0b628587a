/*
 * Keeps rows in an ordered map keyed by step number, so a row's reference or pointer stays good
 * while further rows are added.
 */
#include "services/StepTable.h"

#include <utility>

#include "engine/base/Log.h"

StepRow& StepTable::add(int step, std::string text) {
    auto [it, added] = rows_.try_emplace(step);
    if (!added) {
        engine::log::warning("StepTable", "step " + std::to_string(step) + " has a row already");
        // The first row keeps its text; the new `text` is dropped, and the caller's further writes
        // land in that first row.
        return it->second;
    }
    it->second.step = step;
    it->second.text = std::move(text);
    return it->second;
}

const StepRow* StepTable::find(int step) const {
    auto it = rows_.find(step);
    return it != rows_.end() ? &it->second : nullptr;
}

StepRow* StepTable::find(int step) {
    auto it = rows_.find(step);
    return it != rows_.end() ? &it->second : nullptr;
}
