#pragma once

#include <QXmlStreamReader>
#include <map>

#include "core/database.h"
#include "tax/invoice_service.h"

namespace mixdesk::test {

// The numbers of the tax plant made valid (A001 and the business place), with the contact an
// electronic invoice names; B001 keeps no number.
inline void validBusinessNumbers(Database& db) {
    db.exec(
        "update enrol set saupja = '123-81-45672', daepyo = '한대표', uptae = '제조', "
        "jongmok = '레미콘', dept = '영업부', person = '박담당', tel = '041-852-1234', "
        "email = 'sales@hanbit.example', address = '공주시 산업단지로 101'");
    db.exec("update customer set saupja = '104-81-37225', tel = '02-555-0101' where grcd = 'A001'");
}

// A one-line invoice of A001 site 001 under book 03 number 12, covering `rows`.
inline Invoice oneLineInvoice(const QString& ilja, std::vector<RowKey> rows = {}) {
    Invoice inv;
    inv.ilja = ilja;
    inv.kawn = "03";
    inv.ho = "12";
    inv.grcd = "A001";
    inv.grcd_name = "한빛건설";
    inv.code = "001";
    inv.code_name = "강남 오피스텔";
    inv.bigo = "강남 오피스텔";
    inv.lines[0].ul = "03/02";
    inv.lines[0].japum = "25-24-150";
    inv.lines[0].m3 = money::Exact(4);
    inv.lines[0].danga = money::Exact(60000);
    inv.lines[0].kum = 240000;
    inv.lines[0].vatkum = 24000;
    inv.rows = std::move(rows);
    inv.sumLines();
    return inv;
}

// A document read back: the root, the children of each element path in order (repeated
// elements append), and the texts of each leaf path in order.
struct ReadBack {
    QString error, rootName, rootNamespace;
    QStringList outsideNamespace;
    std::map<QString, QStringList> children, texts;
    QString text(const QString& path) const {
        const auto it = texts.find(path);
        return it == texts.end() || it->second.size() != 1 ? QString("<missing or repeated>")
                                                           : it->second.front();
    }
    QStringList all(const QString& path) const {
        const auto it = texts.find(path);
        return it == texts.end() ? QStringList() : it->second;
    }
};

inline ReadBack readBack(const QByteArray& xml, const QString& ns) {
    ReadBack out;
    QXmlStreamReader r(xml);
    QStringList stack;
    QString text;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString name = r.name().toString();
            if (stack.isEmpty()) {
                out.rootName = name;
                out.rootNamespace = r.namespaceUri().toString();
            } else {
                out.children[stack.join('/')] << name;
            }
            if (r.namespaceUri() != ns) out.outsideNamespace << name;
            stack << name;
            text.clear();
        } else if (r.isCharacters()) {
            text += r.text();
        } else if (r.isEndElement()) {
            if (!out.children.count(stack.join('/'))) out.texts[stack.join('/')] << text;
            stack.removeLast();
            text.clear();
        }
    }
    if (r.hasError()) out.error = r.errorString();
    return out;
}

}  // namespace mixdesk::test
