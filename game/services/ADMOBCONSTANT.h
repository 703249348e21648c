#pragma once
// Process-wide advertisement identifiers and one on/off switch per kind of
// advertisement. The values below are the built-in ones; the remote
// configuration overwrites the three unit identifiers and the three switches
// after each successful fetch. The switches are read at the moment of every
// load or show, so a remote value that arrives before the advertisement
// manager starts decides which kinds are ever loaded.
#include <string>
#include <vector>

class ADMOBCONSTANT {
public:
    ADMOBCONSTANT() = delete;

    // Application identifier of the ad network (publisher~application). No code
    // reads it: the simulated ads SDK needs none.
    static inline std::string APPID = "1000000000000001~2000000001";
    // Ad-unit identifiers (publisher/unit).
    static inline std::string BANNERID = "1000000000000001/3000000001";
    static inline std::string INTERSIALID = "1000000000000001/3000000002";
    static inline std::string REWARDID = "1000000000000001/3000000003";
    // Test-device identifiers handed to the ads SDK's request configuration.
    static inline std::vector<std::string> deviceIds{};

    static inline bool IsShowBanner = true;
    static inline bool IsShowInterstial = true;
    static inline bool IsShowReward = true;

    // Puts every field back to its built-in value (tests and a fresh driver run).
    static void ResetToBuiltIn();
};
