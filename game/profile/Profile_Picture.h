#pragma once
// The player's profile on the main menu: the first profile (which pays 500 coins once), editing
// the name, and the picture shown in three places with a check mark on the chosen button.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

class Profile_Picture : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Profile_Picture";
  static constexpr int kFirstProfileCoins = 500;
  static constexpr const char* kNoProfileName = "Edit Profile";
  static constexpr const char* kDefaultName = "Robot One";

  engine::Ref<engine::Text> TextName;
  engine::Ref<engine::GameObject> MakeProfilePanel;
  engine::Ref<engine::GameObject> EnterName;  // its text widget holds the typed name
  engine::Ref<engine::GameObject> Cong_panel;
  engine::Ref<engine::GameObject> EditProfilePannel;
  engine::Ref<engine::GameObject> EnterName1;
  // Three sets of the same pictures, entry i of each is picture i.
  engine::List<engine::Ref<engine::GameObject>> Profile_pics;
  engine::List<engine::Ref<engine::GameObject>> Profile_pics1;
  engine::List<engine::Ref<engine::GameObject>> Profile_pics2;
  engine::List<engine::Ref<engine::GameObject>> profile_btn;
  engine::List<engine::Ref<engine::GameObject>> E_profile_btn;
  engine::Ref<engine::GameObject> tick;
  engine::Ref<engine::GameObject> E_tick;

  std::string Get_Name;
  std::string Get_Name1;
  engine::Ref<engine::GameObject> Profile;
  engine::Ref<engine::GameObject> Profile1;
  engine::Ref<engine::GameObject> Profile2;

  void Start() override;
  void LateUpdate() override;

  void Submit_Name();
  void Edit_profile();
  void Edit_submit_name();
  void Profile_pic(int y);
  void Picture();
  void Picture1();
  void Picture2();

  static void Describe(engine::TypeBuilder<Profile_Picture>& t);

 private:
  engine::Routine HideCongratulation();
  void GiveFirstProfileGift();
  /// Stores the name taken from a panel and shows what was stored.
  void StoreName(const std::string& name);
  /// No characters at all: "Robot One", on screen and stored.
  void NameEmptyBecomesDefault(const std::string& typed);
};

}  // namespace game
