/*
 * Stores, finds, lists and empties name slots under two memory policies: slots that keep their
 * buffers for reuse, and slots that give their memory back. Storing and searching share one cut,
 * so an overlong text still finds its own stored form.
 */
#include "mesh/MeshNames.h"

#include <algorithm>

std::string_view CutText(std::string_view text, int maxLength) {
    return text.substr(0, static_cast<std::size_t>(std::max(maxLength, 0)));
}

void StoreName(std::string& slot, std::string_view text, int maxLength, bool fixedCapacity) {
    std::string_view cut = CutText(text, maxLength);
    if (fixedCapacity) {
        slot.assign(cut);
    } else {
        // Assigning could keep an older, larger buffer; the swap hands it to the temporary, which
        // frees it.
        std::string(cut).swap(slot);
    }
}

int FindName(std::span<const std::string> names, int count, std::string_view text, int maxLength) {
    std::string_view cut = CutText(text, maxLength);
    // Keeps the search inside the table: a count of 70 over 64 slots searches 64, a negative one
    // none.
    int limit = std::clamp(count, 0, static_cast<int>(names.size()));
    for (int i = 0; i < limit; ++i) {
        if (names[static_cast<std::size_t>(i)] == cut) {
            return i;
        }
    }
    return -1;
}

void ClearNames(std::span<std::string> names, bool fixedCapacity) {
    for (std::string& name : names) {
        if (fixedCapacity) {
            name.clear();
        } else {
            std::string().swap(name);
        }
    }
}

void ReserveNames(std::span<std::string> names, int maxLength) {
    for (std::string& name : names) {
        name.reserve(static_cast<std::size_t>(maxLength));
    }
}

std::vector<std::string> ListNames(std::span<const std::string> names, int count) {
    int limit = std::clamp(count, 0, static_cast<int>(names.size()));
    return {names.begin(), names.begin() + limit};
}
