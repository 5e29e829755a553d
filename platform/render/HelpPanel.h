#pragma once
// The F1 panel: every action with the keys bound to it now, drawn with the window's ImGui over
// the game. Call it inside the frame's ImGui pass (GameWindow::SetGuiHook).

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// `lines` are (keys, what they do); `status` is one more line under them (the recording), or empty.
void DrawHelpPanel(const std::vector<std::pair<std::string, std::string>>& lines, const std::string& status);

}  // namespace engine
