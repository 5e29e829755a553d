/*
 * Checks a loaded content folder against what the game's scripts expect of it. AddContentRules
 * registers the rules, which walk the objects of the loaded files and append a ContentFault for
 * what does not fit; CheckContent runs them, splits the faults into known and new ones and turns
 * the result into an exit code. Script components are looked up by type and field name through
 * reflection, so a script type or field that is renamed has to be renamed in the lists here too.
 * The two level checks share one PlayScene. Level and robot counts and missions come from cached
 * tables through LevelFacts, so the rule that forgets that cache is added ahead of the rules that
 * read it.
 */
#include "game/state/ContentRules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "game/state/GameTables.h"
#include "game/state/LevelFacts.h"
#include "platform/core/Collider.h"
#include "platform/core/Reflection.h"
#include "platform/net/PictureDecode.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/ui/TextContrast.h"

namespace game {

namespace {

using engine::Component;
using engine::ContentFault;
using engine::ContentFile;
using engine::GameObject;
using engine::LoadedContent;
using engine::Value;
using engine::ValueList;
using Faults = std::vector<ContentFault>;

// Compares the exact registered type name, so a component of a derived type is not found under its
// base's name. With several components of one type the first wins. The pointer belongs to the
// object and must not outlive the loaded content.
const Component* FindComponent(const GameObject& o, std::string_view type) {
  for (const auto& c : o.Components()) {
    if (c->GetType().name == type) return c.get();
  }
  return nullptr;
}

// Gives nullopt both when the type has no such field and when the field has no getter. Callers
// treat that as nothing to check, which is different from a field that is there but holds an empty
// list.
std::optional<Value> FieldValue(const Component& c, std::string_view field) {
  const engine::FieldInfo* info = c.GetType().FindField(field);
  if (!info || !info->get) return std::nullopt;
  return info->get(c);
}

// Null when the value is not an object reference, when the reference is unset, or when
// ResolveObject gives none, so callers need just one null test.
GameObject* ObjectOf(const Value& v) {
  const engine::ObjectValue* o = v.As<engine::ObjectValue>();
  return o && o->target ? engine::ResolveObject(o->target) : nullptr;
}

// The pointers lead into the list held by `v`, so `v` has to stay alive while they are used. That
// is why callers keep the optional from FieldValue in a named variable before looping. A value
// that is no list gives no entries.
std::vector<const Value*> Entries(const Value& v) {
  std::vector<const Value*> out;
  if (const ValueList* list = v.As<ValueList>()) {
    for (const Value& item : *list) out.push_back(&item);
  }
  return out;
}

// A number may be held as an integer or as a double; a double is cut toward zero, so 2.9 counts as
// 2. Anything that is not a number reads as 0.
int64_t IntOf(const Value& v) {
  if (const int64_t* i = v.As<int64_t>()) return *i;
  if (const double* d = v.As<double>()) return static_cast<int64_t>(*d);
  return 0;
}

// The object and its ancestors are all switched on; `except` (a level, switched on in play)
// counts as on.
bool OnInPlay(const GameObject& o, const GameObject* except) {
  for (const GameObject* at = &o; at; at = at->GetParent()) {
    if (at != except && !at->IsActiveSelf()) return false;
  }
  return true;
}

// Starts at the object itself, so a body on `o` counts as well as one on an ancestor.
bool HasRigidbodyAbove(const GameObject& o) {
  for (const GameObject* at = &o; at; at = at->GetParent()) {
    if (FindComponent(*at, "Rigidbody")) return true;
  }
  return false;
}

// --- Lists kept one entry a robot or a level ---------------------------------------------------

struct CountedList {
  // Type and field are matched as plain text against the reflected names. `perLevel` picks both
  // the count that is needed and the rule name and wording of the fault.
  const char* type;
  const char* field;
  bool perLevel;  // else per robot
};

// A new script list that is indexed by robot or by level belongs in this table; the check itself
// needs no change for it.
constexpr std::array kCountedLists{
    CountedList{"vGameController", "GamePlayers", false},
    CountedList{"vGameController", "Player_Profile", false},
    CountedList{"vGameController", "cars", false},
    CountedList{"vGameController", "bikes", false},
    CountedList{"vGameController", "Levels", true},
    CountedList{"vGameController", "cutscenes", true},
    CountedList{"MissonStatements", "missionStatements", true},
    CountedList{"LevelManager", "MadIcons", true},
    CountedList{"Transformation", "MiniMapUnTagList", false},
    CountedList{"Transformation", "RobotList", false},
    CountedList{"Transformation", "CarList", false},
    CountedList{"Transformation", "RobotProfiles", false},
    CountedList{"Transformation", "BikeList", false},
    CountedList{"Transformation", "BikeProfiles", false},
    CountedList{"shoot_handling_bike", "bike_Missile_Particle", false},
    CountedList{"shoot_handling_bike", "bikestransformer", false},
    CountedList{"Power_Handler", "transformer", false},
    CountedList{"CarOn", "Jet", false},
    CountedList{"CarOn", "Shoot_prefabs", false},
    CountedList{"PlayerGoli", "ShootParticles", false},
    CountedList{"TwinGuns", "particle_Prefabs", false},
    CountedList{"Jet_PowerHandler", "Players_List", false},
    CountedList{"BikeTexture", "BikeMaterials", false},
    CountedList{"inapppurchase11", "items", false},
    CountedList{"inapppurchase11", "Prices", false},
};

// Reports lists that are too short; longer ones pass, and null entries count as entries. With 5
// robots in the table and 4 entries in a list the fault reads "4 entries, one a robot needs 5".
// The needed counts come from the definition tables, so a missing or empty table makes `need` 0
// and no list of that kind is reported.
void CheckCountedLists(const LoadedContent& content, Faults& faults) {
  for (const ContentFile* file : content.reachable) {
    LoadedContent::ForEachObject(*file, [&](GameObject& o) {
      for (const auto& c : o.Components()) {
        for (const CountedList& list : kCountedLists) {
          if (c->GetType().name != list.type) continue;
          std::optional<Value> value = FieldValue(*c, list.field);
          if (!value) continue;
          const std::size_t have = Entries(*value).size();
          const auto need = static_cast<std::size_t>(list.perLevel ? LevelFacts::LevelCount() : LevelFacts::RobotCount());
          if (have >= need) continue;
          faults.push_back({list.perLevel ? "per-level-list" : "per-robot-list", file->label, o.GetPath(),
                            std::string(list.type) + "." + list.field,
                            std::to_string(have) + (have == 1 ? " entry" : " entries") + ", one a " +
                                (list.perLevel ? "level" : "robot") + " needs " + std::to_string(need)});
        }
      }
    });
  }
}

// --- The play scene's levels -------------------------------------------------------------------

struct PlayScene {
  // `reach` holds the files that can be reached from the scene, and its entries that are not
  // `file` are taken as templates that can be spawned. The pointers lead into the LoadedContent,
  // which must outlive this struct.
  const ContentFile* file = nullptr;
  std::vector<const ContentFile*> reach;
  std::vector<GameObject*> levels;  // by level number - 1; null where the list has none
};

// Takes the first scene, in content order, that has an object with a vGameController. Returning
// from the callback skips just one object and does not stop the walk, so the test of `found` at
// its top is what keeps a second controller from replacing the first. Null list entries are kept
// as null pointers: dropping them would shift the later levels, whose number is their index plus
// 1.
std::optional<PlayScene> FindPlayScene(const LoadedContent& content) {
  for (const ContentFile& scene : content.scenes) {
    std::optional<PlayScene> found;
    LoadedContent::ForEachObject(scene, [&](GameObject& o) {
      if (found) return;
      const Component* controller = FindComponent(o, "vGameController");
      if (!controller) return;
      found.emplace();
      found->file = &scene;
      found->reach = content.reachableFrom.at(&scene);
      if (std::optional<Value> levels = FieldValue(*controller, "Levels")) {
        for (const Value* entry : Entries(*levels)) found->levels.push_back(ObjectOf(*entry));
      }
    });
    if (found) return found;
  }
  return std::nullopt;
}

// These components count a kill for the levels listed in their `car_destroy_levls`. The names
// CounterOf returns for the car missions have to be in this set too, or CountFor would find
// nothing for such a mission.
const std::set<std::string_view>& TrafficCounters() {
  static const std::set<std::string_view> names{"Car_Yellow",           "Car_TaxiITSCarDestroy",
                                                "Car_BusITSBusDestroy", "Car_RedishITSCarDestroy",
                                                "Car_color_Red_Destroy", "Car_color_Ambulance_Destroy"};
  return names;
}

// Kills that level `level` can count toward a mission, and whether a spawned template can add
// more without bound.
struct Countable {
  // When `unbounded` is set, `placed` no longer limits what a level can count, and the caller has
  // to test the flag first.
  int64_t placed = 0;
  bool unbounded = false;
};

// Adds up the kills that the objects of the play scene offer a level. A mission with a counter of
// its own, such as YellowCars, takes just that component; an empty counter means that traffic of
// all listed kinds counts, and enemies too. A coin mission also has an empty counter, so the
// caller must leave it out before coming here.
Countable CountFor(const PlayScene& play, int32_t level, LevelMission mission) {
  const std::string_view counter = LevelFacts::CounterOf(mission);
  Countable out;
  for (const ContentFile* file : play.reach) {
    // An object in the play scene's own file exists once, while one in another reachable file is a
    // template that may be spawned again and again. Its kills therefore cannot be summed and set
    // `unbounded` instead.
    const bool spawned = file != play.file;
    LoadedContent::ForEachObject(*file, [&](GameObject& o) {
      for (const auto& c : o.Components()) {
        const std::string& type = c->GetType().name;
        int64_t kills = 0;
        if (TrafficCounters().count(type) && (counter.empty() || type == counter)) {
          if (std::optional<Value> levels = FieldValue(*c, "car_destroy_levls")) {
            // Each entry equal to the level adds one, so a list of 3, 5, 3 gives two kills in
            // level 3, one in level 5 and none in level 4.
            for (const Value* entry : Entries(*levels)) kills += IntOf(*entry) == level;
          }
        } else if (counter.empty() && (type == "MeleeEnemyAI" || type == "MonsterStatus" || type == "Blast_Trigger")) {
          kills = 1;
        }
        if (kills == 0) continue;
        if (spawned) {
          out.unbounded = true;
        } else {
          out.placed += kills;
        }
      }
    });
  }
  return out;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// mission added later. Enemies leaves the switch and shares the final return, which also serves a
// value outside the enum.
const char* MissionWords(LevelMission mission) {
  switch (mission) {
    case LevelMission::YellowCars: return "yellow cars";
    case LevelMission::RedCars: return "red cars";
    case LevelMission::Ambulances: return "ambulances";
    case LevelMission::BonusCoins: return "coins";
    case LevelMission::Enemies: break;
  }
  return "enemies";
}

// Reports a level whose target is higher than the kills that can be counted in it, since such a
// level could not be finished by its target. For example, a target of 10 with 8 placed kills is a
// fault, while 10 placed kills, or 8 and a spawned template that counts, are not. List slots
// without an object and levels without a `level_setting` are passed over.
void CheckLevelTargets(const PlayScene& play, Faults& faults) {
  for (int32_t level = 1; level <= static_cast<int32_t>(play.levels.size()); ++level) {
    GameObject* object = play.levels[level - 1];
    if (!object) continue;
    const Component* setting = FindComponent(*object, "level_setting");
    const LevelMission mission = LevelFacts::MissionOf(level);
    if (!setting || mission == LevelMission::BonusCoins) continue;  // a coin level ends with its countdown
    const int64_t target = IntOf(FieldValue(*setting, "enemies").value_or(Value{}));
    const Countable can = CountFor(play, level, mission);
    if (can.unbounded || can.placed >= target) continue;
    faults.push_back({"level-target", play.file->label, object->GetPath(), "level_setting.enemies",
                      "level " + std::to_string(level) + " needs " + std::to_string(target) + " " +
                          MissionWords(mission) + ", and the scene can count " + std::to_string(can.placed)});
  }
}

// The static solid boxes a player could stand in or on during `level`.
struct Solid {
  // Both pointers lead into the loaded scene; the object supplies the transform that the
  // collider's centre and size are measured in.
  const GameObject* object;
  const engine::Collider* collider;
};

// Gathers the boxes that stay put while `level` is played: those of the level itself and those
// outside all levels. Boxes under a Rigidbody are left out because a body can move away from its
// placed position, and triggers because they hold nothing up. Shapes other than boxes are not
// collected, as Inside knows only the box test.
std::vector<Solid> SolidsFor(const PlayScene& play, const GameObject* level) {
  std::vector<Solid> out;
  // May hold a null for an empty level slot. That does no harm, since the loop below looks up only
  // objects that exist.
  const std::set<const GameObject*> levels(play.levels.begin(), play.levels.end());
  LoadedContent::ForEachObject(*play.file, [&](GameObject& o) {
    // Another level's geometry is off while this one is played.
    for (const GameObject* at = &o; at; at = at->GetParent()) {
      if (at != level && levels.count(at)) return;
    }
    if (!OnInPlay(o, level) || HasRigidbodyAbove(o)) return;
    for (const auto& c : o.Components()) {
      const auto* collider = dynamic_cast<const engine::Collider*>(c.get());
      if (collider && !collider->isTrigger && collider->IsEnabled() && collider->shape == engine::ColliderShape::Box) {
        out.push_back({&o, collider});
      }
    }
  });
  return out;
}

// Moves the point into the object's own space, where the box is aligned with the axes, so a turned
// or scaled object needs no extra handling. A box of height 2 has a half height of 1: a local
// offset of 0.99 is inside, 0.9995 is not. The margin is in local units and so scales with the
// object, and a box with a half size of 0.001 or less on some axis contains no point at all.
bool Inside(const Solid& s, engine::Vec3 world) {
  engine::Vec3 p = s.object->GetTransform().InverseTransformPoint(world) - s.collider->center;
  const engine::Vec3 half = s.collider->size * 0.5f;
  constexpr float kSkin = 0.001f;  // a point on a face is not inside
  return std::abs(p.x) < half.x - kSkin && std::abs(p.y) < half.y - kSkin && std::abs(p.z) < half.z - kSkin;
}

// Probes the start point of each level against its solid boxes, above the point for geometry the
// robot would be stuck in and below it for ground. Each level gives at most one fault, and being
// inside something is reported ahead of having no ground. Levels without a setting or a `Position`
// object are skipped.
void CheckStartPoints(const PlayScene& play, Faults& faults) {
  for (int32_t level = 1; level <= static_cast<int32_t>(play.levels.size()); ++level) {
    GameObject* object = play.levels[level - 1];
    if (!object) continue;
    const Component* setting = FindComponent(*object, "level_setting");
    if (!setting) continue;
    GameObject* start = ObjectOf(FieldValue(*setting, "Position").value_or(Value{}));
    if (!start) continue;
    const engine::Vec3 at = start->GetTransform().GetPosition();
    const std::vector<Solid> solids = SolidsFor(play, object);
    // The robot stands about 1.8 m tall on the point: any of its height inside a solid box is
    // inside geometry; and something solid must be under its feet (within half a metre).
    const Solid* blocking = nullptr;
    // The heights are tried from the feet up and the first box hit is kept for the message. `s`
    // has to be a reference, because `blocking` keeps its address inside `solids` until the fault
    // is written.
    for (float up : {0.2f, 0.9f, 1.6f}) {
      for (const Solid& s : solids) {
        if (!blocking && Inside(s, at + engine::Vec3{0, up, 0})) blocking = &s;
      }
    }
    bool supported = false;
    // Several depths are needed because a single one could pass through a thin floor. With the
    // start at height 1.0 and a slab from 0.7 to 0.8, the probes lie at 0.95, 0.75 and 0.5, and
    // just the middle one finds the slab.
    for (float down : {0.05f, 0.25f, 0.5f}) {
      for (const Solid& s : solids) supported = supported || Inside(s, at - engine::Vec3{0, down, 0});
    }
    const std::string where = "level " + std::to_string(level) + " starts at " + engine::FormatValue(Value{at});
    if (blocking) {
      faults.push_back({"start-point", play.file->label, start->GetPath(), "",
                        where + ", inside " + blocking->object->GetPath()});
    } else if (!supported) {
      faults.push_back({"start-point", play.file->label, start->GetPath(), "", where + ", with no ground under it"});
    }
  }
}

// --- Triggers and the tags they wait for -------------------------------------------------------

struct TagWait {
  // `type` is the component that waits. One tag out of `tags` is enough to satisfy it, and the
  // first one is the tag the fault message names, so the main tag belongs at the front.
  const char* type;
  std::vector<std::string_view> tags;  // any of them
  bool solid = false;                  // met by a collision: a trigger collider never meets it
};

// These tags are written out here by hand, so a component that starts to react to another tag
// needs its entry changed as well.
const std::vector<TagWait>& TagWaits() {
  static const std::vector<TagWait> waits{
      {"LightPower", {"Player"}, true},
      {"FireFlamePower", {"Player", "Player1", "p2"}},
      {"FireBallPower", {"Player", "Player1", "p2"}},
      {"Snow_Power", {"Player"}},
      {"Car_Trigger", {"Player"}},
      {"detection", {"Player"}},
      {"map_On", {"Player", "Player1"}},
      {"Weapon_handling", {"Weapon"}},
      {"Pick_Bonus", {"Bonus"}},
      {"get_coins", {"coin"}},
      {"PlayerDead", {"Water"}},
  };
  return waits;
}

// The object whose rigid body a collider on `o` rides on: itself or the nearest ancestor with one.
const GameObject* BodyOwner(const GameObject& o) {
  for (const GameObject* at = &o; at; at = at->GetParent()) {
    if (FindComponent(*at, "Rigidbody")) return at;
  }
  return nullptr;
}

// Works scene by scene in two passes over the files the scene can reach: the first collects the
// tags that can be met, the second tests each waiting component against them. The first has to
// finish before the second starts, because a collider may stand in a later file than the component
// that waits for it. A file reached from two scenes is tested against each, and can be at fault in
// one and fine in the other.
void CheckTagWaits(const LoadedContent& content, Faults& faults) {
  for (const ContentFile& scene : content.scenes) {
    const std::vector<const ContentFile*>& reach = content.reachableFrom.at(&scene);
    // Per kind of meeting, the tags some collider is met under, as the game reads a collider's
    // tag: a trigger hears its object's tag, or on an untagged part the tag of the object whose
    // rigid body it rides on; a collision is between bodies, so a solid collider is met under the
    // tag of the object whose body it rides on (a collider on no body meets no solid pick-up).
    // And per tag the first object that carries it, to name when none is met.
    std::set<std::string, std::less<>> tagMeets[2];
    std::map<std::string, std::string, std::less<>> tagHolder;
    for (const ContentFile* file : reach) {
      LoadedContent::ForEachObject(*file, [&](GameObject& o) {
        // try_emplace keeps the first holder of a tag and ignores later ones. Objects without a
        // collider are noted too, which lets the message tell a tag that is carried by the wrong
        // kind of object from one that is absent.
        tagHolder.try_emplace(o.GetTag(), o.GetPath());
        const GameObject* owner = BodyOwner(o);
        for (const engine::Collider* c : o.GetComponents<engine::Collider>()) {
          // An untagged arm on a body tagged "Player" is met as "Player" by a trigger. An arm
          // tagged "Weapon" on that body is met as "Weapon" by a trigger, but as "Player" in a
          // collision, which the next line records.
          tagMeets[0].insert(o.CompareTag("Untagged") && owner ? owner->GetTag() : o.GetTag());
          if (!c->isTrigger && owner) tagMeets[1].insert(owner->GetTag());
        }
      });
    }
    for (const ContentFile* file : reach) {
      LoadedContent::ForEachObject(*file, [&](GameObject& o) {
        for (const TagWait& wait : TagWaits()) {
          if (!FindComponent(o, wait.type)) continue;
          bool meets = false;
          std::string bare;
          const int kind = wait.solid ? 1 : 0;
          // Goes through all the tags even after a match, as `bare` is used only when none of them
          // is met. It keeps the path for the first tag in the list that some object carries.
          for (std::string_view tag : wait.tags) {
            meets = meets || tagMeets[kind].count(tag) > 0;
            if (bare.empty()) {
              if (auto b = tagHolder.find(tag); b != tagHolder.end()) bare = b->second;
            }
          }
          if (meets) continue;
          std::string message =
              std::string("waits for ") + (wait.solid ? "a solid collider on the rigid body of" : "a collider on") +
              " an object tagged \"" + std::string(wait.tags.front()) + "\", and " + scene.label + " has none";
          if (!bare.empty()) message += " (" + bare + " has the tag, not such a collider)";
          faults.push_back({"trigger-tag", file->label, o.GetPath(), wait.type, message});
        }
      });
    }
  }
}

// --- Sound clips -------------------------------------------------------------------------------

void CheckClips(const LoadedContent& content, const std::filesystem::path& soundsDir, Faults& faults) {
  std::error_code ec;
  for (const ContentFile* file : content.reachable) {
    LoadedContent::ForEachObject(*file, [&](GameObject& o) {
      for (const auto& c : o.Components()) {
        if (c->GetType().name != "AudioSource") continue;
        std::optional<Value> clip = FieldValue(*c, "clip");
        const std::string* name = clip ? clip->As<std::string>() : nullptr;
        if (!name || name->empty()) continue;
        // As the mixer looks: a made effect, else a piece of music shipped with the content.
        if (std::filesystem::is_regular_file(soundsDir / (*name + ".wav"), ec)) continue;
        if (std::filesystem::is_regular_file(content.dir / "music" / (*name + ".ogg"), ec)) continue;
        faults.push_back({"clip", file->label, o.GetPath(), "AudioSource.clip",
                          "no sound clip \"" + *name + "\" (scripts/make-sounds makes the clips, content/music holds the music)"});
      }
    });
  }
}

// --- Pictures by name ------------------------------------------------------------------------

// A widget's picture is a name of content/sprites ("button") or a path with its extension.
void CheckSprites(const LoadedContent& content, Faults& faults) {
  std::error_code ec;
  for (const ContentFile* file : content.reachable) {
    LoadedContent::ForEachObject(*file, [&](GameObject& o) {
      for (const auto& c : o.Components()) {
        const engine::FieldInfo* field = c->GetType().FindField("sprite");
        // The kind is tested before the getter is used, so a field of the same name that holds
        // something other than text is not read.
        if (!field || field->kind != engine::FieldKind::String || !field->get) continue;
        const Value value = field->get(*c);
        const std::string* name = value.As<std::string>();
        if (!name || name->empty()) continue;
        const std::string relative =
            std::filesystem::path(*name).has_extension() ? *name : "sprites/" + *name + ".png";
        if (std::filesystem::is_regular_file(content.dir / relative, ec)) continue;
        faults.push_back({"sprite", file->label, o.GetPath(), c->GetType().name + ".sprite",
                          "no picture " + relative + " in " + content.dirLabel});
      }
    });
  }
}

// --- Screens a player can read ------------------------------------------------------------------

// Each scene of the build in a world of its own, as the game shows it: a text too close in colour
// to its panel, and a dialog with the screen's own widgets drawn over it.
void CheckScreens(const LoadedContent& content, Faults& faults) {
  // Keeps the mean colour of each picture across all scenes, so a picture shared by many panels is
  // decoded once. A picture that cannot be read or decoded is stored as nullopt and is not tried
  // again either.
  std::map<std::string, std::optional<engine::Vec3>, std::less<>> shades;
  const engine::SpriteShade shade = [&](std::string_view sprite) -> std::optional<engine::Vec3> {
    if (auto it = shades.find(sprite); it != shades.end()) return it->second;
    std::ifstream in(content.dir / "sprites" / (std::string(sprite) + ".png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Picture picture;
    std::string error;
    std::optional<engine::Vec3> mean;
    // Reading through stream buffer iterators leaves the stream's state alone, so `in` still tells
    // here whether the file could be opened, even after its end has been reached.
    if (in && engine::DecodePicture(bytes, 4096, picture, error)) mean = engine::MeanOpaqueColour(picture);
    return shades[std::string(sprite)] = mean;
  };
  for (const ContentFile& scene : content.scenes) {
    // The world is made inside the loop so that objects of one scene cannot cover or colour the
    // widgets of the next.
    engine::World world;
    engine::SceneLibrary library(content.dir);
    library.Install(world);
    if (!world.LoadSceneNow(scene.name)) continue;  // the loader's own faults say why
    for (const engine::ScreenFault& f : engine::FindUnreadableTexts(world, shade)) {
      faults.push_back({"contrast", scene.label, f.object, "Text.color", f.message});
    }
    for (const engine::ScreenFault& f : engine::FindBuriedModalPanels(world)) {
      faults.push_back({"modal", scene.label, f.object, "", f.message});
    }
  }
}

}  // namespace

// CheckLevelTargets and CheckStartPoints sit in one rule so that the play scene is searched for
// once; content without one skips both.
void AddContentRules(engine::ContentCheck& check, const std::filesystem::path& soundsDir) {
  // The tables are read afresh from the folder being checked.
  check.AddRule([](const LoadedContent&, Faults&) { GameTables::Forget(); });
  check.AddRule(engine::UnplacedTypesRule());
  check.AddRule(CheckCountedLists);
  check.AddRule([](const LoadedContent& content, Faults& faults) {
    std::optional<PlayScene> play = FindPlayScene(content);
    if (!play) return;
    CheckLevelTargets(*play, faults);
    CheckStartPoints(*play, faults);
  });
  check.AddRule(CheckTagWaits);
  check.AddRule(CheckSprites);
  check.AddRule(CheckScreens);
  if (!soundsDir.empty()) {
    // `soundsDir` is captured by value because the rule is kept in `check` and runs after this
    // function has returned, when the caller's path may be gone.
    check.AddRule([soundsDir](const LoadedContent& content, Faults& faults) { CheckClips(content, soundsDir, faults); });
  }
}

// The list of known faults is read before the content, so a list that cannot be read ends the run
// with 1 before any rule is run. With no list given, `known` stays as it was constructed.
int CheckContent(const CheckContentSettings& settings, std::ostream& out) {
  engine::KnownFaults known;
  if (!settings.known.empty()) {
    std::string error;
    if (!known.Read(settings.known, error)) {
      out << "check-content: " << error << "\n";
      return 1;
    }
  }
  engine::ContentCheck check(settings.content);
  AddContentRules(check, settings.soundsDir);
  const std::vector<ContentFault> faults = check.Run();
  int newFaults = 0, knownFaults = 0;
  for (const ContentFault& fault : faults) {
    // A fault is matched by its key while its text is what gets printed, so the line to add to the
    // known list is spelled out with the key for each new fault.
    const bool isKnown = known.Contains(fault.Key());
    (isKnown ? knownFaults : newFaults) += 1;
    out << (isKnown ? "known: " : "error: ") << fault.Text() << "\n";
    if (!isKnown) out << "  (known for now: add \"" << fault.Key() << " -- why\" to known-content-faults.txt)\n";
  }
  // A known fault that no longer turns up is an error too; otherwise its line would stay in the
  // list and hide the same fault if it came back.
  const std::vector<std::string> stale = known.Stale(faults);
  for (const std::string& key : stale) {
    out << "error: " << settings.known.string() << ": \"" << key << "\" is no longer found: take the line out\n";
  }
  const LoadedContent& loaded = check.Loaded();
  out << "check-content: " << loaded.scenes.size() << " scenes, " << loaded.templates.size() << " templates, "
      << loaded.registeredTypes.size() << " registered types; " << newFaults << " faults, " << knownFaults
      << " known, " << stale.size() << " stale known lines\n";
  // Known faults alone do not fail the run: 0 new, 3 known and 0 stale gives 0, while 0 new, 3
  // known and 1 stale gives 1.
  return newFaults == 0 && stale.empty() ? 0 : 1;
}

}  // namespace game
