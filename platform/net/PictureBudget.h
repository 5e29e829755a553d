#pragma once
// One budget for the pixels of every downloaded picture the game holds, whatever holds them (the
// catalogue lists, sprites, panels): a server that sends many large pictures meets the budget,
// not the memory's end. A picture is charged when it is made and let go when its last holder
// drops it. Safe on any thread: pictures are decoded and charged on workers.

#include <cstddef>
#include <memory>

#include "platform/ui/Sprite.h"

namespace engine {

/// The default budget: 20 catalogue entries of an icon and a wide picture, each kept twice (as
/// downloaded and opaque) at the size the panels draw them, fit with room to spare.
inline constexpr std::size_t kDefaultPictureBudget = std::size_t{96} << 20;

/// Bytes of pixels all downloaded pictures may hold together; pictures already held keep theirs.
void SetPictureBudget(std::size_t bytes);
std::size_t GetPictureBudget();
/// Bytes held now by charged pictures.
std::size_t GetPictureBytesInUse();
/// The most ever held at once since the start (or since ResetPictureBytesPeak).
std::size_t GetPictureBytesPeak();
void ResetPictureBytesPeak();

/// `picture` as a shared picture charged to the budget until its last holder lets it go; null
/// when its pixels do not fit in what is left.
std::shared_ptr<const Picture> ChargePicture(Picture&& picture);

}  // namespace engine
