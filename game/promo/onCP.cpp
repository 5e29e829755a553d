/*
 * Sets CPromo's visibility once, at Start, from CallForData::Fetched; a catalogue arriving later
 * does not change it.
 */
#include "game/promo/onCP.h"

#include "game/promo/CallForData.h"

namespace game {

void onCP::Describe(engine::TypeBuilder<onCP>& t) { t.Field("CPromo", &onCP::CPromo); }

void onCP::Start() { CPromo->SetActive(CallForData::Fetched); }

}  // namespace game
