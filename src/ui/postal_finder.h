#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace mixdesk {

class Database;
class Prompter;

// The postal code finder "우편번호 조회": the kind `index_gu` ("전체", "우편번호", "동"), the
// search field `post1` and the grid `RxDBGrid1`. Enter or a click on a row picks it.
class Tgrid_f : public QDialog {
    Q_OBJECT
public:
    Tgrid_f(Database& db, Prompter& prompter, QWidget* parent = nullptr);

    // After exec(): the chosen postal code and address (zip_post, zip_juso).
    const QString& zip_post() const { return post_; }
    const QString& zip_juso() const { return juso_; }

    // Opens the finder modally; the chosen {post, juso}, or nullopt when closed otherwise.
    static std::optional<std::pair<QString, QString>> pick(Database& db, Prompter& prompter,
                                                           QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void pickRow(int row);

    Database& db_;
    Prompter& prompter_;
    QComboBox* kind_;
    QLineEdit* text_;
    QTableWidget* grid_;
    QString post_;
    QString juso_;
};

}  // namespace mixdesk
