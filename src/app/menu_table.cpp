/*
 * Holds the main window's menu as one static table and answers lookups on it by name. Each row
 * carries a name, a caption whose & marks the mnemonic, its parent row's name (empty for the menu
 * bar), hidden and separator-after flags, a shortcut text, and a report kind and book kind where
 * -1 leaves the session value alone. Rows are in menu order and each parent precedes its children,
 * as the main window builds every menu in one pass and looks up the parent as it goes. Every
 * lookup scans the whole table linearly.
 */
#include "app/menu_table.h"

#include <cstring>

#include "core/session.h"

namespace mixdesk {

namespace {

// clang-format off
const MenuRow kRows[] = {
    {"N1", "[&A]종합코드", "", true, false, "", -1, -1},
    {"Menu_cust", "거래처", "N1", false, false, "", -1, -1},
    {"Menu_hyun", "현장", "N1", false, false, "", -1, -1},
    {"Menu_remi_size", "제품규격", "N1", false, false, "", -1, -1},
    {"Menu_car", "차량코드", "N1", false, false, "", -1, -1},
    {"Menu_man", "담당자", "N1", false, false, "", -1, -1},
    {"menu_carcust", "운반회사코드", "N1", false, false, "", -1, -1},
    {"N21", "초기잔액", "N1", false, false, "", -1, -1},
    {"N22", "거리 단가", "N1", false, false, "", -1, -1},
    {"N47", "사업장등록", "N1", false, false, "", -1, -1},
    {"ISO1", "ISO 문서 번호", "N1", true, false, "", -1, -1},
    {"N54", "종료", "N1", false, false, "", -1, -1},
    {"N7", "[&B]수주", "", false, false, "", -1, -1},
    {"N8", "수주등록", "N7", false, false, "", -1, -1},
    {"N11", "[&C]출하", "", false, false, "", -1, -1},
    {"N90", "[조회] 출하현황", "N11", false, false, "", -1, -1},
    {"N92", "           차량현황", "N11", false, true, "", -1, -1},
    {"N94", "           출하마감", "N11", false, true, "", 2, -1},
    {"N12", "[출력] 거래처별  출하현황", "N11", false, false, "", 8, -1},
    {"N13", "           거래처별  출하일지", "N11", false, false, "", 7, -1},
    {"N17", "              차량별  출하현황", "N11", false, false, "", 9, -1},
    {"N29", "              차량운행현황", "N11", false, false, "", 5, -1},
    {"N2", "[&D]영업관리", "", true, false, "", -1, -1},
    {"N19", "판매관리", "N2", false, false, "", -1, 0},
    {"N20", "입금관리", "N2", false, true, "", -1, 0},
    {"N24", "원재료사용현황", "N2", false, false, "", 1, 0},
    {"N4", "기간별 어음 입금", "N2", false, false, "", 2, 0},
    {"N10", "담당자별 입금현황", "N2", false, false, "", 3, 0},
    {"N88", "규격별 출력", "N2", true, false, "", 4, 0},
    {"N26", "일일미수금", "N2", false, false, "", 1, 0},
    {"N30", "일일영업실적현황", "N2", false, false, "", -1, -1},
    {"N87", "[보고용] 판매 및 입금", "N2", false, false, "", 3, -1},
    {"N25", "[보고용] 통합", "N2", false, false, "", 4, -1},
    {"N31", "관급현황", "N2", false, false, "", 6, -1},
    {"N65", "거래처 종합 현황", "N2", false, false, "", -1, -1},
    {"N501", "여신 위험 현황", "N2", false, false, "", -1, -1},
    {"N502", "여신 보류 해제 내역", "N2", false, false, "", -1, -1},
    {"D1", "[&E]종합자료", "", true, false, "", -1, -1},
    {"N37", "[&1] 월말자료", "D1", false, false, "", -1, -1},
    {"N40", "[&1]  거래처 판매 및 입금", "N37", false, true, "", -1, 0},
    {"N43", "[&2]  [출력][거래처][판매및 입금](17)", "N37", false, false, "", 1, 0},
    {"N310", "[&3]                         [미수(월별)](18)", "N37", false, false, "", 1, -1},
    {"N44", "[&4]                         [잔액확인서](19)", "N37", false, true, "", -1, -1},
    {"N52", "[&5]  [출력][담당자][판매및입금](20)", "N37", false, false, "", 2, 0},
    {"N62", "[&6]                         [미수(월별)](21)", "N37", false, true, "", 2, -1},
    {"N91", "[&7]  [출력][거래명세서][전일미수](22)", "N37", false, false, "", 1, 0},
    {"N101", "[&8]                                [판매내역만](23)", "N37", false, false, "", 2, 0},
    {"B1", "[&9]                                [원장](24)", "N37", false, true, "", 3, 0},
    {"B2", "[&A]  [출력] [계약량 대 출하량](25)", "N37", false, false, "", -1, 0},
    {"N38", "[&2] 원가", "D1", false, false, "", -1, -1},
    {"N111", "[&1] [입력] [원가계산전 금액입력]", "N38", false, false, "", -1, -1},
    {"N212", "[&2] [출력] [원가계산](26)", "N38", false, false, "", 4, -1},
    {"N41", "[&3] 규격별 관, 사", "D1", false, false, "", -1, -1},
    {"N112", "[&1] [확인] [규격별사용]", "N41", false, false, "", -1, 0},
    {"N213", "[&2] [출력] [관,사급](27)", "N41", false, false, "", 3, 0},
    {"N61", "[&4] 년 판매계획입력", "D1", false, false, "", -1, -1},
    {"N48", "담당자별목표등록", "N61", false, false, "", -1, -1},
    {"N36", "월별 담당자 조회", "N61", false, false, "", -1, -1},
    {"N49", "사업장 목표 등록", "N61", false, false, "", -1, -1},
    {"N33", "[&F]마감", "", true, false, "", -1, -1},
    {"N28", "년마감", "N33", false, false, "", -1, -1},
    {"N34", "년마감(전체)", "N33", false, true, "", -1, -1},
    {"N51", "운반비 마감", "N33", false, false, "", -1, -1},
    {"N98", "운반비 조회", "N33", false, false, "", -1, -1},
    {"N27", "백          업", "N33", false, false, "", -1, -1},
    {"N3", "[&G]세금계산서", "", true, false, "", -1, -1},
    {"N50", "판매 및 입금", "N3", false, false, "", -1, -1},
    {"N58", "자료 이동", "N50", false, false, "", -1, 1},
    {"N5", "판매 관리", "N50", false, false, "", -1, 1},
    {"N6", "입금 관리", "N50", false, false, "", -1, 1},
    {"N60", "미발행이동", "N50", false, false, "", 13, -1},
    {"N63", "미발행출력", "N50", false, false, "", 14, -1},
    {"N64", "   발행출력", "N50", false, false, "", 12, -1},
    {"N55", "계산서", "N3", false, false, "", -1, -1},
    {"N70", "입력 및 발행", "N55", false, true, "", -1, 1},
    {"N74", "[세금계산서 합계표](28)", "N55", false, false, "", 5, 1},
    {"N75", "[명세서 발행 내역](29)", "N55", false, false, "", 6, 1},
    {"N59", "[매출장]", "N55", false, false, "", 11, 1},
    {"N56", "자료 출력물", "N3", false, false, "", -1, -1},
    {"N15", "거래명세서", "N56", false, false, "", -1, -1},
    {"N14", "판매내역만", "N15", false, false, "", 2, 1},
    {"N16", "원장", "N15", false, false, "", 3, 1},
    {"N77", "월말자료", "N56", false, false, "", -1, -1},
    {"N80", "[확인] [거래처 판매및입금]", "N77", false, false, "", -1, 1},
    {"N81", "[출력] [거래처 판매및입금]", "N77", false, false, "", 1, 1},
    {"N78", "규격별 관.민수", "N56", false, false, "", -1, -1},
    {"N83", "[확인] [규격별 사용]", "N78", false, false, "", -1, 1},
    {"N84", "[출력] [관.민수]", "N78", false, false, "", 3, 1},
    {"N79", "계약량 대 출하량", "N56", false, false, "", -1, 1},
    {"N57", "마감", "N3", false, false, "", -1, -1},
    {"G2", "[&H]조합자료", "", true, false, "", -1, -1},
    {"N105", "판매 및 입금", "G2", false, false, "", -1, -1},
    {"N108", "자료 이동", "N105", false, false, "", -1, 2},
    {"N107", "판매 관리", "N105", false, false, "", -1, 2},
    {"N102", "계산서", "G2", false, false, "", -1, -1},
    {"N104", "입력 및 발행", "N102", false, true, "", -1, 2},
    {"N281", "[세금계산서 합계표](28)", "N102", false, false, "", 5, 2},
    {"N291", "[명세서 발행 내역](29)", "N102", false, false, "", 6, 2},
    {"N32", "[매출장]", "N102", false, false, "", 11, 2},
    {"N39", "[규격별 집계표]", "N102", false, false, "", 10, 2},
    {"N18", "자료 출력물", "G2", false, false, "", -1, -1},
    {"N53", "규격별 가격거래현황", "N18", false, false, "", 5, -1},
    {"I1", "[&I]매입자료", "", true, false, "", -1, 3},
    {"menu_t13", "[&U]유틸리티", "", false, false, "", -1, -1},
    {"menu_s33", "Printer Setup", "menu_t13", false, false, "Ctrl+P", -1, -1},
    {"menu_s34", "국가별날짜설정", "menu_t13", false, false, "Ctrl+T", -1, -1},
    {"menu_s35", "디스플레이설정", "menu_t13", false, false, "Ctrl+D", -1, -1},
    {"menu_s36", "시간.일자 설정", "menu_t13", false, false, "Ctrl+E", -1, -1},
    {"menu_s37", "전자계산기", "menu_t13", false, false, "Ctrl+C", -1, -1},
    {"V1", "[&V]규격관리", "", false, false, "", -1, -1},
    {"W1", "[&W] 도움말", "", false, false, "", -1, -1},
    {"Z1", "[&Z] 종료", "", false, false, "", -1, -1},
};
// clang-format on

}  // namespace

// The span views the static array, so it stays valid for the whole program and walks the rows in
// table order.
std::span<const MenuRow> menuTable() {
    return kRows;
}

// Returns the first row with exactly this name, or null when none has it; every name is ASCII, so
// comparing against the Latin-1 view is exact.
const MenuRow* findMenuRow(const QString& name) {
    // QLatin1String wraps the row's C string without converting it, so the scan allocates nothing.
    for (const MenuRow& r : kRows)
        if (name == QLatin1String(r.name)) return &r;
    return nullptr;
}

// A row counts as a submenu when some row names it as parent; its flags play no part. So I1,
// though a top-level heading, has no children and becomes an action on the menu bar, as do V1, W1
// and Z1.
bool isSubmenu(const MenuRow& row) {
    // Each call scans the whole table, so checking every row while building the menu costs one
    // full pass per row. N15 passes because N14 and N16 name it, which puts it two levels down,
    // under N56 and N3.
    for (const MenuRow& r : kRows)
        if (std::strcmp(r.parent, row.name) == 0) return true;
    return false;
}

// Applies only the kinds a row sets: with report kind 3 and book kind -1, report_kind becomes 3
// and book_kind keeps its current value.
void applyModeValues(const MenuRow& row, Session& session) {
    // Zero is a valid kind; only negative values mean the row sets none.
    if (row.reportKind >= 0) session.report_kind = row.reportKind;
    if (row.bookKind >= 0) session.book_kind = row.bookKind;
}

}  // namespace mixdesk
