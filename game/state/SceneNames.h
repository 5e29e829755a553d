#pragma once
// The scenes the code loads by name. Scenes named by scene-set fields (next_sceneName,
// SceneName, SceneToNavigate) are scene data and live in the scene files.

#include <string_view>

namespace game::scenes {

inline constexpr int kFirstBuildIndex = 0;                        // the boot scene
inline constexpr std::string_view MainScene = "Main_Scene";       // main menu
inline constexpr std::string_view LoadingInapp = "LoadingInapp";  // loading, then the robot shop
inline constexpr std::string_view LoadingMainMenu = "LoadingMainMenu";
inline constexpr std::string_view LoadingLevelManager = "LoadingLevelManager";  // then level selection
inline constexpr std::string_view Loading = "Loading";                          // then the play scene again

}  // namespace game::scenes
