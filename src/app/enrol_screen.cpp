/*
 * Shows the business place row of enrol as fifteen editable fields and saves them back as a whole
 * when the button is pressed. Field i is BusinessPlace::values[i] and so column kColumns[i], which
 * means kFields must keep that column order.
 */
#include "app/enrol_screen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/business_place.h"
#include "app/upper_case.h"
#include "core/codes.h"
#include "core/database.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {
struct Field {
    const char* label;
    int width;
};
constexpr int kCount = 15;
// Labels and maximum input lengths, in the same order as BusinessPlace::kColumns.
const Field kFields[kCount] = {
    {"사업장코드", 2},  {"회사명", 30},   {"대표자", 15},   {"업태", 30},   {"종목", 30},
    {"사업자번호", 20}, {"계약번호", 20}, {"우편번호", 7},  {"주소", 50},   {"전화번호", 14},
    {"FAX", 14},        {"제품명", 20},   {"담당부서", 30}, {"담당자", 30}, {"전자우편", 60},
};
}  // namespace

EnrolScreen::EnrolScreen(ScreenContext& ctx)
    : QDialog(ctx.parent), db_(ctx.db), prompter_(ctx.prompter) {
    setObjectName("Tenrol_f");
    setWindowTitle(QStringLiteral("회사등록"));
    resize(462, 221);
    auto* grid = new QGridLayout(this);
    const BusinessPlace place = loadBusinessPlace(db_);
    for (int i = 0; i < kCount; ++i) {
        auto* e = new QLineEdit(place.values[i], this);
        // Object names run hy01 to hy15, zero-padded to two digits.
        e->setObjectName(QString("hy%1").arg(i + 1, 2, 10, QChar('0')));
        e->setMaxLength(kFields[i].width);
        fields_[i] = e;
        // Two columns of label and field, in the tab order of the codes; the e-tax contact
        // below them.
        const int row = i < 6 ? i : i < 12 ? i - 6 : 6 + (i - 12) / 2;
        const int col = i < 6 || (i >= 12 && i % 2 == 0) ? 0 : 2;
        grid->addWidget(new QLabel(QString::fromUtf8(kFields[i].label), this), row, col);
        grid->addWidget(e, row, col + 1);
    }
    keepUpperCase(fields_[0]);
    auto* save = new QPushButton(QStringLiteral("등록"), this);
    save->setObjectName("BitBtn1");
    save->setAutoDefault(false);
    grid->addWidget(save, 8, 3, Qt::AlignRight);
    connect(save, &QPushButton::clicked, this, &EnrolScreen::save);
    installEntryKeys(this);
    fields_[0]->setFocus();
}

void EnrolScreen::save() {
    BusinessPlace place;
    for (int i = 0; i < kCount; ++i) place.values[i] = fields_[i]->text();
    const QString saupja = fields_[5]->text().trimmed();
    // A malformed business number only shows a notice. The row is saved anyway.
    if (!saupja.isEmpty() && !codes::validBusinessNumber(saupja))
        prompter_.inform(codes::kBadBusinessNumber);
    // A database error is shown and the dialog stays open with the typed values.
    try {
        saveBusinessPlace(db_, place);
    } catch (const DbError& e) {
        prompter_.error(e.userMessage());
    }
}

}  // namespace mixdesk
