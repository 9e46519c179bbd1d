#include "run/mailbox_location.h"

namespace yubin {

void LocateMailbox(Settings& settings, const RunState&) {
  settings.BannerText = "[ YOU HAVE NEW MAIL ]";
}

}  // namespace yubin
