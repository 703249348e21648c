/*
 * Restores the shared advertisement settings from literals that repeat the header's initializers,
 * so change both together.
 */
#include "game/services/ADMOBCONSTANT.h"

void ADMOBCONSTANT::ResetToBuiltIn() {
    APPID = "1000000000000001~2000000001";
    BANNERID = "1000000000000001/3000000001";
    INTERSIALID = "1000000000000001/3000000002";
    REWARDID = "1000000000000001/3000000003";
    deviceIds.clear();
    IsShowBanner = true;
    IsShowInterstial = true;
    IsShowReward = true;
}
