/*
 * Passes the device locale's language and country to languageFromLocale() without caching the
 * result.
 */
#include "src/text/current_language.h"

#include "engine/services/device_language.h"

namespace vt::text {

Language currentLanguage() {
  const DeviceLocale locale = deviceLocale();
  return languageFromLocale(locale.language, locale.country);
}

}  // namespace vt::text
