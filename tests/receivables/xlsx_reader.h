/*
 * Reads cells back from an .xlsx file for tests. It pulls two package entries out with the
 * external unzip tool and parses them with QXmlStreamReader. readXlsx first builds the
 * shared-string table and only then walks the first worksheet, so each "s" cell's index can be
 * resolved into that table.
 */
#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace mixdesk::test {

// A cell read back from an .xlsx: "s" for text, "n" for a number, and its value.
struct XlsxCell {
    QString type;
    QString value;
};

inline QByteArray unzipEntry(const QString& file, const QString& entry) {
    // Waits up to 30 s for unzip. If the tool is missing or fails, the output is empty and the
    // readers below find no elements.
    QProcess p;
    p.start("unzip", {"-p", file, entry});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// The first sheet's cells by reference ("A3"), shared strings resolved.
inline QMap<QString, XlsxCell> readXlsx(const QString& file) {
    QStringList strings;
    {
        QXmlStreamReader x(unzipEntry(file, "xl/sharedStrings.xml"));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            // An si element may split its text into several t runs; joining them keeps the list
            // index equal to the shared-string number that cells refer to.
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                inSi = false;
                strings << current;
            }
        }
    }
    QMap<QString, XlsxCell> cells;
    QXmlStreamReader x(unzipEntry(file, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        // ref and type carry over to the v element that follows. A cell with no v, such as an
        // inline string, is left out of the map.
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value("r").toString();
            type = x.attributes().value("t").toString();
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // An index outside the table gives an empty string. A cell with no t attribute is
            // taken as a number.
            if (type == "s")
                cells[ref] = {"s", strings.value(v.toInt())};
            else
                cells[ref] = {type.isEmpty() ? "n" : type, v};
        }
    }
    return cells;
}

}  // namespace mixdesk::test
