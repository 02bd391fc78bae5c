#pragma once

#include "masters/transport_company_service.h"
#include "ui/entry_screen.h"
#include "ui/screen_registry.h"

namespace mixdesk {

// The transport company screen `Tcar_cust` (menu "운반회사코드").
class TransportCompanyScreen : public EntryScreen {
    Q_OBJECT
public:
    explicit TransportCompanyScreen(ScreenContext& context);

private:
    static EntrySpec makeSpec(TransportCompanyScreen* self);
    EnterOutcome codeEntered();

    TransportCompanyService service_;
};

}  // namespace mixdesk
