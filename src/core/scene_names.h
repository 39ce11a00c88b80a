#pragma once
// Every scene the game opens or compares by name, in one table. Code names scenes through
// these constants; tests/app/scene_names_test.cpp checks that each names a scene that exists
// and that no other scene name is spelt out in the game code.

#include <array>
#include <string_view>

namespace vt::scene_names {

// The hub.
inline constexpr char kHub[] = "AllGamesMainScene";

// The rope game.
inline constexpr char kRopeSplash[] = "Splash_Gibbet";
inline constexpr char kRopeMenu[] = "Main Menu_Gibbet";
inline constexpr char kRopeTutorial[] = "TutorialGibbets";
inline constexpr char kRopeAdView[] = "AdViewScene";
inline constexpr char kRopeLevels1[] = "AllLevelsNew_Gibbet 1";  // levels 1 to 30
inline constexpr char kRopeLevels2[] = "AllLevelsNew_Gibbet 2";  // 31 to 60
inline constexpr char kRopeLevels3[] = "AllLevelsNew_Gibbet 3";  // 61 to 90
// Loading screens: each opens one scene in the background with a progress bar.
inline constexpr char kLoadingScreen[] = "loadingscreen";                     // -> levels 1
inline constexpr char kLoadingScreenLevels1[] = "loadingscreen_all_level_1";  // -> levels 2
inline constexpr char kLoadingScreenLevels2[] = "loadingscreen_all_level_2";  // -> levels 3
inline constexpr char kLoadingScreenLevels3[] = "loadingscreen_all_level_3";  // after 90 -> menu
inline constexpr char kLoadScreenToMenu[] = "loadscreentomenu";               // -> rope menu

// The slingshot game. Its level scenes are kSlingLevelPrefix followed by the level number.
inline constexpr char kSlingMenu[] = "MainMenu";
inline constexpr char kSlingLevelSelect[] = "LEVEL_SELECT_new";
inline constexpr char kSlingTutorial[] = "Tutorial Scene";
inline constexpr char kSlingMultiLevel[] = "All_LevelsCatapult";
inline constexpr char kSlingLevelPrefix[] = "LEVEL";

// Shared by both games.
inline constexpr char kInterstitialAd[] = "InterstitialAdScene";

// Every whole scene name above (the level prefix is not one).
inline constexpr std::array<std::string_view, 18> kAll = {kHub,
                                                          kRopeSplash,
                                                          kRopeMenu,
                                                          kRopeTutorial,
                                                          kRopeAdView,
                                                          kRopeLevels1,
                                                          kRopeLevels2,
                                                          kRopeLevels3,
                                                          kLoadingScreen,
                                                          kLoadingScreenLevels1,
                                                          kLoadingScreenLevels2,
                                                          kLoadingScreenLevels3,
                                                          kLoadScreenToMenu,
                                                          kSlingMenu,
                                                          kSlingLevelSelect,
                                                          kSlingTutorial,
                                                          kSlingMultiLevel,
                                                          kInterstitialAd};

}  // namespace vt::scene_names
