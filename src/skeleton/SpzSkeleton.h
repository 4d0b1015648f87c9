#pragma once
// The fixed human skeleton that every pose file (".spz") drives: 38 joints in a fixed order, each
// joint after the first joined to its parent by one bone. A pose file stores no skeleton of its
// own, only per-joint transforms in this order.

class CSkeleton;

constexpr int SPZ_JOINT_COUNT = 38;

// Resets skeleton and builds the fixed skeleton into it: "hip anchor" is joint 0 and the root,
// joint i (1..37) enters bone slot i - 1, every bone takes the table's length and up vector, and
// every joint its absolute rest position (the table's offsets added from the root down). False
// (the skeleton reset) only when the skeleton cannot take a joint, which a reset one always can.
bool BuildSpzSkeleton(CSkeleton& skeleton);
