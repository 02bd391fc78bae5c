/*
 * Shows one order's transport prices as one field per class and writes them back through
 * saveOrderCarryPrices. The save button accepts the dialog only when save succeeds; close rejects
 * it.
 */
#include "orders/order_carry_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/database.h"
#include "orders/order_carry.h"
#include "ui/class_price_row.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"

namespace mixdesk {

OrderCarryDialog::OrderCarryDialog(ScreenContext& context, const QString& ilja, const QString& seq)
    : QDialog(context.parent), context_(context), ilja_(ilja), seq_(seq) {
    setObjectName("Tsuju_carry");
    setWindowTitle("운반단가");
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QString("일자 : %1   순번 : %2").arg(ilja, seq)));
    grid_ = new ClassPriceRow("차량구분", "  단  가", this);
    grid_->setObjectName("carry_grid");
    root->addWidget(grid_);
    auto* bar = new QHBoxLayout;
    auto* save = new QPushButton("저장");
    save->setObjectName("savbtn");
    auto* close = new QPushButton("닫기");
    close->setObjectName("clsbtn");
    for (QPushButton* b : {save, close}) {
        // Neither button becomes the default, so Enter goes to the entry keys installed below.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    root->addLayout(bar);
    connect(save, &QPushButton::clicked, this, [this] {
        if (this->save()) accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    const std::vector<ClassPrice> prices = orderCarryPrices(context.db, ilja, seq);
    QStringList classes;
    for (const ClassPrice& p : prices) classes << p.gubun;
    grid_->setClasses(classes, save);
    // Field i belongs to prices[i] because the classes were set in that same order; a class
    // without a price stays blank.
    for (int i = 0; i < grid_->count(); ++i)
        if (prices[size_t(i)].danga)
            grid_->field(i)->setText(QString::number(*prices[size_t(i)].danga));
    installEntryKeys(this);
    if (grid_->count() > 0) grid_->field(0)->setFocus();
}

bool OrderCarryDialog::save() {
    std::vector<ClassPrice> prices;
    for (int i = 0; i < grid_->count(); ++i) {
        bool ok = true;
        const std::optional<qint64> danga = grid_->price(i, &ok);
        // A field that cannot be read as a number, or a negative price, stops the whole save and
        // puts focus on that field; nothing is written.
        if (!ok || (danga && *danga < 0)) {
            context_.prompter.inform("단가를 숫자로 입력하시오.");
            grid_->field(i)->setFocus();
            return false;
        }
        prices.push_back({grid_->classes().at(i), danga});
    }
    // Declining the question leaves the dialog open with its edits.
    if (!context_.prompter.confirm("갱신하겠습니까?")) return false;
    try {
        // false means the order was deleted in the meantime. A DbError shows its message, and the
        // dialog stays open in either case.
        if (!saveOrderCarryPrices(context_.db, ilja_, seq_, prices)) {
            context_.prompter.inform("수주가 없습니다.");
            return false;
        }
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return false;
    }
    return true;
}

void OrderCarryDialog::keyPressEvent(QKeyEvent* event) {
    // Keys that handleScreenKey does not take go on to QDialog.
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
