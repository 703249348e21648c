#pragma once
// Core of the simulated online services: the dependency check every client
// needs before it is used. The answer is set by the test control
// setDependencyStatus (Available unless told otherwise).
#include <string_view>

#include "platform/task.h"

namespace platform::online {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

// The status's name as the core spells it ("Available", "UnavailableMissing").
std::string_view dependencyStatusName(DependencyStatus status);

// Completes on the next main-thread drain with the current answer.
Task<DependencyStatus> checkAndFixDependenciesAsync();

} // namespace platform::online
