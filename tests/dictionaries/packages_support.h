#pragma once

#include "DictionaryWindowTest.h"
#include "codelist_support.h"

#include <QString>
#include <QVariant>

namespace packagestest {

// The code-list fixture (server and settings databases, a logged-in user in area 101, a fixed time, every
// message recorded) with packages, their lines and the fee items they are made of.
class PackageDbTest : public codelisttest::CodeListDbTest {
protected:
    void SetUp() override;

    // A package header; a null price or remark stays Null.
    void addPackage(const QString& code, const QString& name, const QVariant& price = {},
                    const QVariant& remark = {});
    // A fee item of a class (created with the given area when missing), with its cost, limit and list price.
    void addItem(const QString& cls, const QString& area, const QString& code, const QString& name,
                 double buy, double trade, double retail, const QString& py = {});
    // The fee items 血压, 血常规 and 肝功能 (10000001 to 10000003) of class 10001 in area 101, and the
    // package 01 入职体检 at 150 with no lines yet.
    void addEntryItems();
    // A line of a package at its price inside the package.
    void addLine(const QString& spec, const QString& item, double price,
                 const QString& regDate = QStringLiteral("2026-01-05 09:00:00"));
    QVariant packageKey(const QString& code);
    QVariant lineKey(const QString& spec, const QString& item);
    // The package codes of the lines of an item, or the items of a package's lines, in order.
    QStringList lineItems(const QString& spec);
    QVariant lineValue(const QString& spec, const QString& item, const QString& column);
    QVariant packageValue(const QString& code, const QString& column);
};

// The package fixture with the main window after login; a window opened from the menu has had its events run.
class PackageWindowTest : public dicttest::WithMainWindow<PackageDbTest> {
protected:
    PackageWindowTest() { settleAfterMenu_ = true; }
    void TearDown() override {
        closeMain();
        dicttest::flush();
        PackageDbTest::TearDown();
    }
    db::Connection& rights() override { return server(); }
};

} // namespace packagestest
