#pragma once

namespace mixdesk {

class ScreenRegistry;

// 자료 이동 and 입력 및 발행 of the tax-invoice menu (book_kind 1) and the union menu (2), and
// the printed invoice in the screen tour.
void registerTaxScreens(ScreenRegistry& registry);

}  // namespace mixdesk
