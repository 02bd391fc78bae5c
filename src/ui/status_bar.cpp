/*
 * Builds the four-panel status bar of the entry screens and switches its mode panel between text
 * and a doubled picture. The constructor fills the place name and user from the session.
 * showMode() paints the mode picture twice into one pixmap and records the mode, while
 * setModeText() drops the picture and resets the recorded mode to 0. Mode pictures come from the
 * picture folder when a readable file is there, otherwise from the built-in resources.
 */
#include "ui/status_bar.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>

#include "core/session.h"
#include "ui/messages.h"

// Resources of a static library are registered by hand, from the global namespace.
static void initUiResources() {
    // Registers the "ui" resources that modePicture reads through ":/" paths.
    Q_INIT_RESOURCE(ui);
}

namespace mixdesk {

namespace {
constexpr int kWidths[4] = {150, 200, 100, 339};
}

EntryStatusBar::EntryStatusBar(const Session& session, const QString& pictureFolder,
                               QWidget* parent)
    : QStatusBar(parent), pictureFolder_(pictureFolder) {
    setObjectName("StatusBar1");
    setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("panel%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(kWidths[i]);
        // Only the fourth panel gets a stretch factor, so it alone takes any extra width.
        addWidget(label, i == 3 ? 1 : 0);
        panels_[i] = label;
    }
    panels_[0]->setText(session.cur_saup_name);
    panels_[1]->setText(session.login_user);
    panels_[3]->setText("Tervane");
    setModeText(QString::fromUtf8(msg::ModeBrowse));
}

void EntryStatusBar::setModeText(const QString& text) {
    // Resetting the mode lets pictureMode() report 0 whenever text shows.
    pictureMode_ = 0;
    panels_[2]->setPixmap(QPixmap());
    panels_[2]->setText(text);
}

void EntryStatusBar::showMode(int mode) {
    // Any mode but 1 or 2, including 0, falls back to the browse text.
    if (mode != 1 && mode != 2) {
        setModeText(QString::fromUtf8(msg::ModeBrowse));
        return;
    }
    const QPixmap one = modePicture(mode, pictureFolder_);
    // The picture twice side by side, as the plant's screens draw it.
    QPixmap both(one.width() * 2, one.height());
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, one);
    painter.drawPixmap(one.width(), 0, one);
    painter.end();
    // The text is cleared so panelText(2) returns empty while the picture shows.
    panels_[2]->setText(QString());
    panels_[2]->setPixmap(both);
    pictureMode_ = mode;
}

QString EntryStatusBar::panelText(int index) const {
    // An out-of-range index returns an empty string instead of indexing the array.
    if (index < 0 || index > 3) return {};
    return panels_[index]->text();
}

QPixmap EntryStatusBar::modePicture(int mode, const QString& pictureFolder) {
    // Any mode other than 1 takes the "수정" name and, below, the edit resource.
    const QString base = mode == 1 ? QStringLiteral("등록") : QStringLiteral("수정");
    if (!pictureFolder.isEmpty()) {
        // .bmp is tried before .png; a file that exists but does not load is skipped.
        for (const char* ext : {".bmp", ".png"}) {
            const QString path = QDir(pictureFolder).filePath(base + ext);
            if (QFileInfo::exists(path)) {
                QPixmap p(path);
                if (!p.isNull()) return p;
            }
        }
    }
    initUiResources();
    return QPixmap(mode == 1 ? QStringLiteral(":/mixdesk/pictures/mode_new.png")
                             : QStringLiteral(":/mixdesk/pictures/mode_edit.png"));
}

}  // namespace mixdesk
