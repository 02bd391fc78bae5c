#pragma once

#include <QFrame>
#include <QStringList>
#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

namespace mixdesk {

// A two-row grid of prices per truck cost class: the classes over one price field each. Enter
// moves to the next class and, on the last, to `after`.
class ClassPriceRow : public QFrame {
    Q_OBJECT
public:
    ClassPriceRow(const QString& classCaption, const QString& priceCaption,
                  QWidget* parent = nullptr);
    void setClasses(const QStringList& classes, QWidget* after);
    QStringList classes() const { return classes_; }
    QLineEdit* field(int i) const { return fields_.at(size_t(i)); }
    int count() const { return int(fields_.size()); }
    // The whole won typed under a class; none when empty. `ok` is false for other text.
    std::optional<qint64> price(int i, bool* ok) const;

private:
    QString classCaption_, priceCaption_;
    QStringList classes_;
    std::vector<QLineEdit*> fields_;
};

}  // namespace mixdesk
