#include "platform/render/HelpPanel.h"

#include <imgui.h>

#include <algorithm>

namespace engine {

void DrawHelpPanel(const std::vector<std::pair<std::string, std::string>>& lines, const std::string& status) {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(screen.x * 0.5f, screen.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowBgAlpha(0.88f);
  ImGui::Begin("Keys", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoNav |
                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing);
  // The window's font is baked large for the widgets; the panel fits a small window at this size.
  // Not GetFontSize(): that already holds this window's scale from the frame before.
  const float height = ImGui::GetFont()->FontSize * ImGui::GetIO().FontGlobalScale;
  const float wanted = std::clamp(screen.y / 38.0f, 11.0f, 20.0f);
  ImGui::SetWindowFontScale(height > 0 ? wanted / height : 1);
  ImGui::TextUnformatted("Keys in force   (F1 closes; change them on the settings screen or in bindings.txt)");
  ImGui::Separator();
  // Two lists side by side, so the whole of it stays on a small screen.
  const std::size_t half = (lines.size() + 1) / 2;
  if (ImGui::BeginTable("bindings", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
    for (std::size_t row = 0; row < half; ++row) {
      ImGui::TableNextRow();
      for (std::size_t side = 0; side < 2; ++side) {
        const std::size_t i = row + side * half;
        if (i >= lines.size()) break;
        ImGui::TableSetColumnIndex(static_cast<int>(side * 2));
        ImGui::TextColored(ImVec4(1.0f, 0.85f, 0.4f, 1.0f), "%s", lines[i].first.c_str());
        ImGui::TableSetColumnIndex(static_cast<int>(side * 2 + 1));
        ImGui::TextUnformatted(lines[i].second.c_str());
      }
    }
    ImGui::EndTable();
  }
  ImGui::Separator();
  ImGui::TextUnformatted("F3  frame time and phases");
  if (!status.empty()) ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.35f, 1.0f), "%s", status.c_str());
  ImGui::End();
}

}  // namespace engine
