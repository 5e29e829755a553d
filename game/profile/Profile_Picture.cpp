/*
 * Keeps the player's name and chosen picture in the saved preferences and mirrors them on the
 * menu. Two keys carry the name: keys::Name is a 0 or 1 flag that says a profile exists,
 * keys::Textname holds the text. Both submit methods take the same path: read the flag, set it,
 * store the name, pay the gift if the flag was still 0, then replace an empty name. The picture is
 * a single saved index into three parallel lists, and the Picture methods read it back from the
 * preferences rather than taking it as an argument.
 */
#include "game/profile/Profile_Picture.h"

#include "game/state/Coins.h"
#include "game/state/SaveKeys.h"
#include "platform/base/Log.h"

namespace game {

namespace {
// The text of a name field: what the player typed in its input, or its plain text widget.
std::string& TextOf(engine::GameObject& field) {
  // The input field wins when the object has one. The result is a reference to the widget's own
  // text, so Edit_profile can write through it as well as read.
  if (auto* input = field.FindComponent<engine::InputField>()) return input->text;
  return field.GetComponent<engine::Text>().Need().text;
}

constexpr engine::Vec3 kTickOffset{11, 0, 0};
}  // namespace

// Flag 0 opens the make-profile panel, otherwise it is closed. The Picture calls only switch the
// saved picture on; nothing here switches the others off.
void Profile_Picture::Start() {
  if (Read(Prefs(), keys::Name) != 0) {
    MakeProfilePanel->SetActive(false);
  } else {
    MakeProfilePanel->SetActive(true);
    TextName->text = kNoProfileName;
  }
  Picture();
  Picture1();
  Picture2();
}

// Runs after every frame's updates and overwrites the label from the preferences, so a name put
// only on the label does not last: it has to be written to keys::Textname, with keys::Name set.
void Profile_Picture::LateUpdate() {
  TextName->text = Read(Prefs(), keys::Name) != 0 ? Read(Prefs(), keys::Textname) : kNoProfileName;
}

void Profile_Picture::StoreName(const std::string& name) {
  Write(Prefs(), keys::Textname, name);
  TextName->text = Read(Prefs(), keys::Textname);
}

// Runs after StoreName, so an empty entry is first saved as empty and then overwritten here.
void Profile_Picture::NameEmptyBecomesDefault(const std::string& typed) {
  if (!typed.empty()) return;  // spaces only are kept as typed
  TextName->text = kDefaultName;
  Write(Prefs(), keys::Textname, kDefaultName);
}

void Profile_Picture::Submit_Name() {
  // The gift belongs to the first profile only: a second submit (a double tap, a script) pays nothing.
  const bool first = Read(Prefs(), keys::Name) == 0;
  Get_Name = TextOf(*EnterName);
  TextName->text = Get_Name;
  // The flag must be read into first before this write; read afterwards it would be 1 for everyone
  // and the gift would never be paid.
  Write(Prefs(), keys::Name, 1);
  MakeProfilePanel->SetActive(false);
  StoreName(Get_Name);
  if (first) GiveFirstProfileGift();
  NameEmptyBecomesDefault(TextOf(*EnterName));
}

// Both submit methods come here, and only when the flag was 0 on entry. The routine closes the
// panel two seconds later without holding up the submit.
void Profile_Picture::GiveFirstProfileGift() {
  AddCoins(Prefs(), kFirstProfileCoins);
  Cong_panel->SetActive(true);
  StartRoutine(HideCongratulation());
}

engine::Routine Profile_Picture::HideCongratulation() {
  co_await engine::Wait(2.0);
  Cong_panel->SetActive(false);
}

void Profile_Picture::Edit_profile() {
  EditProfilePannel->SetActive(true);
  TextOf(*EnterName) = TextName->text;
  // The edit panel's own field starts from the name too: submitted unchanged, the name stays
  // rather than turning into the default.
  TextOf(*EnterName1) = TextName->text;
}

void Profile_Picture::Edit_submit_name() {
  // An edit made before the first profile makes that profile: the make-profile panel could not
  // pay afterwards, since "Name" is already 1, so the gift comes with this one.
  const bool first = Read(Prefs(), keys::Name) == 0;
  Get_Name1 = TextOf(*EnterName1);
  TextName->text = Get_Name1;
  Write(Prefs(), keys::Name, 1);
  EditProfilePannel->SetActive(false);
  StoreName(Get_Name1);
  // With the flag at 0, Start left the make-profile panel open, so this path has to close it too.
  if (first) {
    MakeProfilePanel->SetActive(false);
    GiveFirstProfileGift();
  }
  NameEmptyBecomesDefault(TextOf(*EnterName1));
}

// The value y indexes both button lists and, once saved, the three picture lists. The loop is
// bounded by Profile_pics alone, so the other two sets must be at least as long. With y = 2
// everything goes dark, 2 is saved, and entry 2 of each set is lit.
void Profile_Picture::Profile_pic(int y) {
  for (long long i = 0; i < static_cast<long long>(Profile_pics.size()); ++i) {
    Profile_pics[i]->SetActive(false);
    Profile_pics1[i]->SetActive(false);
    Profile_pics2[i]->SetActive(false);
  }
  // There is one check mark per button set, moved by changing its parent. The position is set
  // after the move so that the offset counts from the new button.
  tick->SetParent(&profile_btn[y].Need());
  tick->GetTransform().SetLocalPosition(kTickOffset);
  E_tick->SetParent(&E_profile_btn[y].Need());
  E_tick->GetTransform().SetLocalPosition(kTickOffset);
  // Saved before the Picture calls, which would otherwise light the previous choice again.
  Write(Prefs(), keys::CurrentProfile, y);
  Picture();
  Picture1();
  Picture2();
  engine::Log::Info("profile picture " + std::to_string(Read(Prefs(), keys::CurrentProfile)));
}

void Profile_Picture::Picture() {
  Profile = Profile_pics[Read(Prefs(), keys::CurrentProfile)];
  Profile->SetActive(true);
}

void Profile_Picture::Picture1() {
  Profile1 = Profile_pics1[Read(Prefs(), keys::CurrentProfile)];
  Profile1->SetActive(true);
}

void Profile_Picture::Picture2() {
  Profile2 = Profile_pics2[Read(Prefs(), keys::CurrentProfile)];
  Profile2->SetActive(true);
}

// The strings are separate from the C++ identifiers, so renaming a member does not change its
// registered name.
void Profile_Picture::Describe(engine::TypeBuilder<Profile_Picture>& t) {
  t.Field("TextName", &Profile_Picture::TextName)
      .Field("MakeProfilePanel", &Profile_Picture::MakeProfilePanel)
      .Field("EnterName", &Profile_Picture::EnterName)
      .Field("Cong_panel", &Profile_Picture::Cong_panel)
      .Field("EditProfilePannel", &Profile_Picture::EditProfilePannel)
      .Field("EnterName1", &Profile_Picture::EnterName1)
      .Field("Profile_pics", &Profile_Picture::Profile_pics)
      .Field("Profile_pics1", &Profile_Picture::Profile_pics1)
      .Field("Profile_pics2", &Profile_Picture::Profile_pics2)
      .Field("profile_btn", &Profile_Picture::profile_btn)
      .Field("E_profile_btn", &Profile_Picture::E_profile_btn)
      .Field("tick", &Profile_Picture::tick)
      .Field("E_tick", &Profile_Picture::E_tick)
      .Field("Get_Name", &Profile_Picture::Get_Name)
      .Field("Get_Name1", &Profile_Picture::Get_Name1)
      .Field("Profile", &Profile_Picture::Profile)
      .Field("Profile1", &Profile_Picture::Profile1)
      .Field("Profile2", &Profile_Picture::Profile2)
      .Operation("Submit_Name", &Profile_Picture::Submit_Name)
      .Operation("Edit_profile", &Profile_Picture::Edit_profile)
      .Operation("Edit_submit_name", &Profile_Picture::Edit_submit_name)
      .Operation("Profile_pic", &Profile_Picture::Profile_pic)
      .Operation("Picture", &Profile_Picture::Picture)
      .Operation("Picture1", &Profile_Picture::Picture1)
      .Operation("Picture2", &Profile_Picture::Picture2);
}

}  // namespace game
