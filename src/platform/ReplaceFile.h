#pragma once
// Writing a file so that a failure never leaves a half-written file under the user's name: the
// bytes go to a temporary file beside the target, which is renamed over the target only once it
// was written in full.

#include <functional>
#include <string>

// write receives the temporary path and returns false, with reason set, when it fails. True when
// the target now holds what write wrote; on false reason says why and the target is untouched.
bool WriteReplacing(
    const std::string& target,
    const std::function<bool(const std::string& partial, std::string& reason)>& write,
    std::string& reason);
