#pragma once
// The vibration and notification switches, kept in the encrypted preference
// store as the integers 1 and 0. Reading a missing key gives off; a stored
// value that fails the store's check reads as -1, which counts as on.
struct GameConstant {
    static bool VIBRATION();
    static void VIBRATION(bool value);
    static bool NOTIFICATION();
    static void NOTIFICATION(bool value);

    // Mirror the last value read or written.
    static inline bool vibration = false;
    static inline bool notification = false;

    static constexpr const char* VibrationKey = "_vibration";
    static constexpr const char* NotificationKey = "_notification";
};
