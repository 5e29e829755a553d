#include "platform/render/HelpPanel.h"

#include <imgui.h>

namespace engine {

void DrawHelpPanel(const std::vector<std::pair<std::string, std::string>>& lines, const std::string& status) {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(screen.x * 0.5f, screen.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowBgAlpha(0.85f);
  ImGui::Begin("Keys", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoNav |
                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::TextUnformatted("Keys in force (F1 closes; change them in bindings.txt beside the saved progress)");
  ImGui::Separator();
  if (ImGui::BeginTable("bindings", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
    for (const auto& [keys, what] : lines) {
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      ImGui::TextUnformatted(keys.c_str());
      ImGui::TableSetColumnIndex(1);
      ImGui::TextUnformatted(what.c_str());
    }
    ImGui::EndTable();
  }
  ImGui::Separator();
  ImGui::TextUnformatted("F3  frame time and phases");
  if (!status.empty()) ImGui::TextUnformatted(status.c_str());
  ImGui::End();
}

}  // namespace engine
