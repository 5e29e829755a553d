/*
 * Builds the more-games buttons from CallForData's static lists and opens the store link of the
 * one clicked. LoadScrollView spawns a copy per wide picture and names it with its list position;
 * ClickOnScrollView reads that name back to find the link. The object name is thus the only tie
 * between a button and its game, and the lists must stay parallel.
 */
#include "game/promo/JsonScrollHandler.h"

#include "game/promo/CallForData.h"
#include "platform/base/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Widgets.h"

namespace game {

using engine::Log;

void JsonScrollHandler::Describe(engine::TypeBuilder<JsonScrollHandler>& t) {
  t.Field("ScrollViewContent", &JsonScrollHandler::ScrollViewContent)
      .Field("Button_instantiate", &JsonScrollHandler::Button_instantiate)
      .Field("CP_Panel", &JsonScrollHandler::CP_Panel)
      .Operation("ClickOnScrollView", &JsonScrollHandler::ClickOnScrollView)
      .Operation("Hide_CP", &JsonScrollHandler::Hide_CP);
}

void JsonScrollHandler::Start() { StartRoutine(LoadScrollView()); }

void JsonScrollHandler::Hide_CP() { CP_Panel->SetActive(false); }

Routine JsonScrollHandler::LoadScrollView() {
  using parseJSON = CallForData::parseJSON;
  // Without a processed catalogue there is nothing to build, and the routine ends without trying
  // again.
  if (!parseJSON::link || !parseJSON::BackImageLink || !parseJSON::BackImages) co_return;
  for (std::size_t i = 0; i < parseJSON::BackImageLink->size(); ++i) {
    GameObject& content = *ScrollViewContent;
    GameObject& copy =
        GetWorld().Spawn(Button_instantiate, content.GetTransform().GetPosition(), engine::Quat::Identity(), &content);
    // ClickOnScrollView parses this name as a number, so renaming a copy breaks its link: the copy
    // named 2 opens link 2.
    copy.SetName(std::to_string(i));
    auto request = engine::GetText(*this, (*parseJSON::BackImageLink)[i]);
    co_await request;  // only paces the buttons: the picture is the one CallForData downloaded
    if (i >= parseJSON::BackImages->size()) {
      // Its downloads were cut short by a scene change: this copy stays blank and unclickable.
      Log::Info("more-games panel: picture " + std::to_string(i) + " never arrived; the panel stops there");
      co_return;
    }
    copy.GetComponent<engine::Image>()->runtimeSprite = (*parseJSON::BackImages)[i];
    engine::Binding click;
    // The handler sits on this object, not on the copy, so the click is directed here.
    click.target = &GetGameObject();
    // Must match the type name and the operation name registered in Describe; rename them
    // together.
    click.call = "JsonScrollHandler.ClickOnScrollView";
    copy.GetComponent<engine::Button>()->onClick.push_back(click);
  }
}

void JsonScrollHandler::ClickOnScrollView() {
  using parseJSON = CallForData::parseJSON;
  // All the buttons share this handler, which takes no argument, so the event system's current
  // selection tells which one was pressed.
  GameObject* selected = engine::EventSystem::currentSelectedGameObject.get();
  if (!selected) return;
  int position = 0;
  try {
    position = engine::ParseInt16(selected->GetName());
  } catch (const engine::JsonError& e) {
    Log::Warning("more-games panel: " + selected->GetPath() + " opens nothing: its name " + e.what());
    return;
  }
  // The name may be a valid number and still point past the list, so the range is checked before
  // indexing.
  if (!parseJSON::link || position < 0 || static_cast<std::size_t>(position) >= parseJSON::link->size()) {
    Log::Warning("more-games panel: " + selected->GetPath() + " opens nothing: no link at position " +
                 std::to_string(position));
    return;
  }
  GetWorld().GetServices().GetLinkOpener().OpenLink((*parseJSON::link)[position]);
}

}  // namespace game
