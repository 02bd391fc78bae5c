#pragma once

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/messages.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace mixdesk {

class Database;
class EntryListModel;
class EntryStatusBar;
class PasswordPanel;
class Prompter;
class Settings;
struct ScreenContext;
struct Session;

// One row of a screen's table: column name -> value (texts as QString, numbers as double).
using Record = QVariantMap;

// Modes of an entry screen.
enum EntryMode { ModeBrowse = 0, ModeNew = 1, ModeEdit = 2 };

// One control of the detail panel.
struct EntryField {
    enum class Type {
        Text,        // QLineEdit
        LetterCode,  // QLineEdit taking letters only (upper-cased)
        DigitCode,   // QLineEdit taking digits only, zero-padded to `width` on Enter and at save
        Choice,      // QComboBox of `items`; stores `values` (or the caption when empty)
        EditChoice,  // editable QComboBox; stores the text
        Date,        // QDateEdit, stored "yyyy-MM-dd"
        Number,      // QLineEdit showing `format` ("#,##0", "#,##0.##"), stored as double;
                     // text that is no number (or has more decimals than the format) is refused
    };
    QString name;    // object name, e.g. "CU03"
    QString label;   // label left of the control; empty for none
    QString column;  // column in the Record; empty for a display-only control
    Type type = Type::Text;
    int maxLength = 0;             // 0: unlimited
    int width = 0;                 // DigitCode: padding width
    QStringList items;             // Choice captions
    QStringList values;            // Choice stored values, one per caption ("관수1" -> "K")
    QString mask;                  // Text: input mask, e.g. "00-0000-0"
    QString format;                // Number: display format; its decimals may be typed
    bool negative = false;         // Number: a value below 0 is accepted
    QVariant defaultValue;         // value after clearing (a caption for choices, a Date: "today")
    bool key = false;              // part of the key: must be filled at save, disabled in edit mode
    bool readOnly = false;         // never enabled (a name shown beside a code)
    bool advanceOnLetter = false;  // LetterCode of one letter: typing it moves on
    QString emptyMessage;  // codes: message for Enter when empty (default "코드를 입력하시오")
    EnterAction onEnter;  // the field's own Enter action (codes: after the kit's checks)
    // A lookup field: Enter runs code_find of this kind with the typed text, writes the code
    // here and the name into `lookupName` (another field), then moves on.
    std::optional<LookupField> lookup;
    QString lookupName;

    // The usual fields in one line each; adjust the other members afterwards.
    static EntryField text(QString name, QString label, QString column, int maxLength = 0);
    static EntryField letterCode(QString name, QString label, QString column, int maxLength,
                                 bool key = true);
    static EntryField digitCode(QString name, QString label, QString column, int width,
                                bool key = true);
    static EntryField choice(QString name, QString label, QString column, QStringList items,
                             QStringList values = {});
    static EntryField date(QString name, QString label, QString column);
    static EntryField number(QString name, QString label, QString column, QString format);
};

// One column of the list.
struct EntryColumn {
    QString title;
    QString column;
    QString format;  // "#,##0" etc.; empty shows the text
};

// How the list is asked for: the search text of find_edit, and the order (code or name).
struct ListRequest {
    QString search;
    bool byName = false;
};

// A save the service refused: the message is shown and the screen keeps its input and mode.
struct SaveResult {
    bool saved = true;
    QString message;
    static SaveResult ok() { return {}; }
    static SaveResult refused(QString text) { return {false, std::move(text)}; }
};

// The screen's service calls; the kit holds no SQL. Database errors (DbError) thrown by them
// are shown through the prompter and leave the screen as it was.
struct EntryServices {
    std::function<std::vector<Record>(const ListRequest&)> loadList;
    // The stored row with the key of `key` (the record of the fields), or nullopt.
    std::function<std::optional<Record>(const Record& key)> loadRow;
    // Inserts (ModeNew) or updates (ModeEdit) the row with its cascades, in one transaction.
    std::function<SaveResult(const Record& row, int mode)> save;
    std::function<void(const Record& row)> remove;
    // The code 등록 proposes (last + 1, zero-padded; "01"/"001" for an empty table). Optional.
    std::function<QString()> nextCode;
};

// What a screen declares.
struct EntrySpec {
    QString objectName;   // "Tcar_cust"
    QString windowTitle;  // "tervane"
    QString title;        // title text of the button bar, e.g. "운반회사코드"; empty for none
    // Buttons in bar order: object name -> caption. Standard names: newbtn edtbtn delbtn fndbtn
    // savbtn canbtn prnbtn hlpbtn clsbtn; others are plain buttons for the screen to wire.
    std::vector<std::pair<QString, QString>> buttons;
    std::vector<EntryField> fields;
    std::vector<EntryColumn> columns;
    QString listName = QStringLiteral("grid");
    bool search = false;       // find_edit and "검색" above the list
    bool sortByTitle = false;  // title click: first column by code, others by name
    bool statusBar = true;
    bool listInEdit = false;  // list stays usable in mode 2
    QString password;         // "610" / "111": 수정 and 삭제 first ask the password
    QString numberedField;    // field 등록 fills from services.nextCode
    QString emptyKeyMessage = QString::fromUtf8(msg::FillAll);
    QString duplicateMessage = QString::fromUtf8(msg::DuplicateOnSave);
    QString deleteQuestion = QString::fromUtf8(msg::AskDelete);
    EntryServices services;
};

// The entry-screen base: button bar, list, detail panel, status bar, password panel; modes,
// button enabling, keys and the common messages. A screen gives an EntrySpec and overrides the
// hooks it needs.
class EntryScreen : public QDialog {
    Q_OBJECT
public:
    EntryScreen(ScreenContext& context, EntrySpec spec);
    ~EntryScreen() override;

    int mode() const { return mode_; }
    bool hasSelection() const;
    const EntrySpec& spec() const { return spec_; }

    QWidget* field(const QString& name) const;
    QLineEdit* lineEdit(const QString& name) const;
    QComboBox* combo(const QString& name) const;
    QPushButton* button(const QString& name) const;
    QTableView* list() const { return list_; }
    QLineEdit* findEdit() const { return findEdit_; }
    EntryStatusBar* entryStatusBar() const { return status_; }
    PasswordPanel* passwordPanel() const { return password_; }

    // The fields as a record by column (choices as stored values; 저장 pads the codes first).
    Record values() const;
    // Fills the fields from a record (stored values shown as captions).
    void setValues(const Record& row);
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& text);
    // The list row under the cursor, when one is selected.
    std::optional<Record> selectedRow() const;
    const std::vector<Record>& rows() const;

    // The button actions; screens may call them too.
    void activate();  // opening: clear, mode 0, load the list, focus it
    void reload();    // the list again, same search and order
    void startNew();
    void startEdit();
    void deleteSelected();
    bool save();  // true when saved
    void cancel();

signals:
    void modeChanged(int mode);

protected:
    // Hooks for the screen.
    virtual void cleared() {}                // after clearing and defaults
    virtual void rowShown(const Record&) {}  // after a list row filled the fields
    // After a mode's buttons, fields and focus were set; a screen may move the focus on.
    virtual void enteredMode(int) {}
    virtual bool checkBeforeSave(Record&) { return true; }  // false: stop (it showed why)
    virtual bool confirmDelete(const Record&);              // default asks spec.deleteQuestion
    virtual void print() {}                                 // prnbtn
    virtual void find() {}                                  // fndbtn
    // hlpbtn, "도 움 말" in the mode panel; a screen that captions it 출력 prints from here.
    virtual void helpButton();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    Database& db() const { return db_; }
    Prompter& prompter() const { return prompter_; }
    Session& session() const { return session_; }
    Settings& settings() const { return settings_; }
    QHBoxLayout* buttonBar() const { return buttonBar_; }
    QGridLayout* detailLayout() const { return detailLayout_; }  // label col 0, field col 1
    QWidget* detailPanel() const { return detail_; }

    // Enables or disables every editable field (key fields stay off in edit mode).
    void enableFields(bool on);
    void clearFields();
    // Sets the buttons and the list from the mode and the selection (the enabling table).
    void applyButtons();
    // Sets the mode, its buttons and the status picture (the hook runs when the kit's step ends).
    void setMode(int mode);

private:
    void announceMode();
    void build();
    void buildField(const EntryField& f, int row);
    void loadList(const ListRequest& request);
    void showSelected();
    void afterDone();  // after save, delete or cancel
    bool keysFilled(const Record& row) const;
    // Every number field holds a number; otherwise the refusal is shown and the field focused.
    bool numbersValid();
    void padCodes();
    bool runGuarded(const std::function<void()>& action);
    void grantedEdit();
    void onSelectedRow(void (EntryScreen::*action)());
    void grantedDelete();
    QWidget* firstEnabledField() const;

    Database& db_;
    Prompter& prompter_;
    Session& session_;
    Settings& settings_;
    EntrySpec spec_;
    int mode_ = ModeBrowse;
    bool activated_ = false;
    ListRequest listRequest_;
    QHBoxLayout* buttonBar_ = nullptr;
    QGridLayout* detailLayout_ = nullptr;
    QWidget* detail_ = nullptr;
    QTableView* list_ = nullptr;
    EntryListModel* model_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    EntryStatusBar* status_ = nullptr;
    PasswordPanel* password_ = nullptr;
    std::vector<std::pair<const EntryField*, QWidget*>> controls_;
    Record shown_;  // the stored row shown in the fields
};

}  // namespace mixdesk
