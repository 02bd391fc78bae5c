#pragma once

#include <functional>

#include "staff/salesperson_service.h"
#include "ui/entry_screen.h"
#include "ui/screen_registry.h"

namespace mixdesk {

// The salesperson screen `Tyoung_f` (menu "담당자"). The stored password is never shown: the
// field starts empty, and a typed one replaces the stored one.
class SalespersonScreen : public EntryScreen {
    Q_OBJECT
public:
    // `handOver` opens the salesperson hand-over of the sites ("거래처 담당자변경"); without
    // one the button is shown disabled.
    explicit SalespersonScreen(ScreenContext& context, ScreenFactory handOver = {});

private:
    static EntrySpec makeSpec(SalespersonScreen* self);
    EnterOutcome codeEntered();

    SalespersonService service_;
    ScreenContext& context_;
    ScreenFactory handOver_;
};

}  // namespace mixdesk
