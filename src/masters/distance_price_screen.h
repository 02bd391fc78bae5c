#pragma once

#include "masters/distance_price_service.h"
#include "ui/entry_screen.h"
#include "ui/screen_registry.h"

namespace mixdesk {

// The distance price screen `Tcarry_f` (menu "거리 단가"): the amount paid per load by distance.
class DistancePriceScreen : public EntryScreen {
    Q_OBJECT
public:
    explicit DistancePriceScreen(ScreenContext& context);

private:
    static EntrySpec makeSpec(DistancePriceScreen* self);

    DistancePriceService service_;
};

}  // namespace mixdesk
