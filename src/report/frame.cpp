#include "report/frame.h"

#include <QDir>
#include <QFile>

// Resources of a static library are registered by hand, from the global namespace.
static void initReportResources() {
    Q_INIT_RESOURCE(report);
}

namespace mixdesk::report {

QImage approvalPicture(const QString& pictureFolder) {
    const QString name = QString::fromUtf8("결재.bmp");
    if (!pictureFolder.isEmpty()) {
        const QString path = QDir(pictureFolder).filePath(name);
        if (QFile::exists(path)) {
            QImage picture(path);
            if (!picture.isNull()) return picture;
        }
    }
    // The built-in approval box stands in for the picture of the program folder; decoded once,
    // every printout shares it.
    static const QImage builtIn = [&name] {
        initReportResources();
        return QImage(":/mixdesk/pictures/" + name);
    }();
    return builtIn;
}

void addCommonPageFooter(Layout& layout, const FooterInfo& info) {
    Band& f = layout.pageFooter;
    const double w = layout.bodyWidth();
    f.height = std::max(f.height, 9.0);
    f.line(0, 1, w, 1);
    // Side by side, none reaching into the next, on the narrow portrait body too.
    f.printDateTime(0, 3, 60, 5, QString::fromUtf8("출력일자 : ")).size(8);
    f.text(62, 3, w - 144, 5, info.company).bold().size(10).center();
    if (!info.isoNumber.isEmpty()) f.text(w - 80, 3, 20, 5, info.isoNumber).size(8).right();
    f.pageNumber(w - 58, 3, 24, 5, QString::fromUtf8("페이지 : ")).size(8);
    f.text(w - 33, 3, 33, 5, "A4.(210*297)").size(8).right();
}

void addApprovalPicture(Layout& layout, const QImage& picture, ImageWhen when) {
    layout.pageHeader.image(layout.bodyWidth() - 60, 0, 60, 20, picture, when);
}

void addColumnCaptions(Band& band, double width, double top, double bottom,
                       std::initializer_list<ColumnCaption> columns) {
    band.line(0, top, width, top);
    for (const ColumnCaption& c : columns) band.text(c.x, top + 1.5, c.width, 5, c.text).center();
    if (bottom > 0) band.line(0, bottom, width, bottom);
}

}  // namespace mixdesk::report
