#pragma once
// The name slots of a mesh's group and material tables. Names are cut to their slot's width
// before they are stored or compared, so a long name from a file or a dialog never overruns a
// slot and a lookup with the long form finds the stored short form.

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Longest group name (a 32-byte slot) and longest material name (a 256-byte slot).
constexpr int MESH_GROUP_NAME_LENGTH = 31;
constexpr int MESH_MATERIAL_NAME_LENGTH = 255;

// The first maxLength bytes of text.
std::string_view CutText(std::string_view text, int maxLength);

// Stores text, cut to maxLength, in slot. A fixed-capacity slot keeps its buffer; an exact one
// is replaced by a string of exactly the new length.
void StoreName(std::string& slot, std::string_view text, int maxLength, bool fixedCapacity);

// The lowest index among the first count names equal to text cut to maxLength; -1 for none.
int FindName(std::span<const std::string> names, int count, std::string_view text, int maxLength);

// Empties every slot: fixed-capacity slots keep their buffers, exact ones free them.
void ClearNames(std::span<std::string> names, bool fixedCapacity);

// Gives every slot a buffer of maxLength characters, as a fixed-capacity mesh holds them.
void ReserveNames(std::span<std::string> names, int maxLength);

// Copies of the first count names, in index order.
std::vector<std::string> ListNames(std::span<const std::string> names, int count);
