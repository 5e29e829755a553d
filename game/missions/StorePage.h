#pragma once
// The game's store page, opened by the rate-now button. A setting of the app (--store-url, or
// FORMSHIFT_STORE_URL); unset, the button opens nothing and says so in the log.

#include <string>

namespace game {

void SetStorePageUrl(std::string url);
const std::string& StorePageUrl();

}  // namespace game
