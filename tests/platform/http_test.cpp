#include "platform/codepage/Codepage.h"
#include "platform/http/Cls_XmlDoc.h"
#include "platform/http/Cls_XmlHttp_Data.h"
#include "platform/http/SqlText.h"
#include "support/HttpTestPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <gtest/gtest.h>

using http::Cls_MsXmlhttp;
using http::Cls_XmlDoc;
using http::Cls_XmlHttp_Data;
using testhttp::Answer;
using testhttp::HttpTestPeer;
using testhttp::Prefix;

namespace {

struct Case {
    const char* input;
    const char* expected;
};

TEST(HttpUrlEncode, EncodesByTheCodePage) {
    const Case cases[] = {
        {"", ""},
        {"ab09XZ", "ab09XZ"},
        {" ", "%20"},
        {"'", "%27"},
        {"=", "%3D"},
        {"\r", "%0D"},
        {"\n", "%0A"},
        {"\t", "%09"},
        {"_", "%5F"},
        {"~", "%7E"},
        {"-.", "%2D%2E"},
        {"中", "中"},
        {"€", "%80"},
        {"\xF0\x9F\x98\x80", "%3F"}, // outside the code page
        {"where a='中 1'", "where%20a%3D%27中%201%27"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(http::URLEncode(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(HttpEscapeSqlText, EscapesBackslashesQuotesAndReturns) {
    const Case cases[] = {
        {"", ""},       {"plain 中文", "plain 中文"}, {"\\", "\\\\"},      {"'", "\\\""},
        {"\"", "\\\""}, {"a\r\nb", "a\\r\\n\nb"},     {"\\'", "\\\\\\\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(http::EscapeSqlText(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

QString text(const QByteArray& b) {
    return QString::fromUtf8(b);
}

TEST(HttpXmlDoc, ReadsEitherDeclarationPrefix) {
    for (Prefix p : {Prefix::WithLineFeed, Prefix::Wide}) {
        Cls_XmlDoc doc;
        ASSERT_TRUE(doc.loadXML(text(testhttp::OkReply({{"1", "a"}}, p))));
        QString s, n, e;
        EXPECT_TRUE(doc.Data_Info_Value(s, n, e));
        EXPECT_EQ(s, "ok");
        EXPECT_EQ(n, "1");
        ASSERT_TRUE(doc.Data_Table_Recordset());
        ASSERT_TRUE(doc.Data_Table_Rows(0));
        EXPECT_EQ(doc.Data_Table_Rows_Value(1), "a");
    }
}

TEST(HttpXmlDoc, RefusesWhatIsNotAReply) {
    const QByteArray bad[] = {
        testhttp::WithPrefix("<root><back_info>"),                       // not well-formed
        testhttp::WithPrefix("<other/>"),                                // no root
        testhttp::WithPrefix("<!DOCTYPE x [<!ENTITY e \"v\">]><root/>"), // a DTD
        testhttp::WithPrefix("<root><back_info><bata_info>&e;</bata_info></back_info></root>"),
    };
    for (const QByteArray& b : bad) {
        Cls_XmlDoc doc;
        EXPECT_FALSE(doc.loadXML(text(b))) << b.constData();
    }
}

TEST(HttpXmlDoc, RowsByIndexAndEmptyFields) {
    Cls_XmlDoc doc;
    ASSERT_TRUE(doc.loadXML(text(testhttp::OkReply({{"r0", ""}, {"r1", "x"}, {"r2", "y"}}))));
    ASSERT_TRUE(doc.Data_Table_Recordset());
    EXPECT_EQ(doc.Data_Table_Rows_Value(0), ""); // no current row yet
    struct RowCase {
        int index;
        bool ok;
        const char* field0; // of the current row afterwards
    };
    const RowCase cases[] = {
        {0, true, "r0"}, {1, true, "r1"}, {2, true, "r2"}, {3, false, "r2"}, {-1, false, ""}};
    for (const RowCase& c : cases) {
        EXPECT_EQ(doc.Data_Table_Rows(c.index), c.ok) << c.index;
        EXPECT_EQ(doc.Data_Table_Rows_Value(0), c.field0) << c.index;
    }
    ASSERT_TRUE(doc.Data_Table_Rows(0));
    EXPECT_EQ(doc.Data_Table_Rows_Value(1), ""); // <f/>
    EXPECT_EQ(doc.Data_Table_Rows_Value(2), ""); // past the last field
}

TEST(HttpXmlDoc, StatusPartRules) {
    Cls_XmlDoc doc;
    QString s, n, e;
    ASSERT_TRUE(doc.loadXML(text(testhttp::WithPrefix("<root/>"))));
    EXPECT_FALSE(doc.Data_Info_Value(s, n, e));
    EXPECT_THROW(doc.Data_Table_Recordset(), http::ReplyError);
    ASSERT_TRUE(doc.loadXML(
        text(testhttp::WithPrefix("<root><back_info><row_count>1</row_count></back_info></root>"))));
    EXPECT_THROW(doc.Data_Info_Value(s, n, e), http::ReplyError);
    ASSERT_TRUE(doc.loadXML(text(testhttp::ErrorReply("bad"))));
    EXPECT_TRUE(doc.Data_Info_Value(s, n, e));
    EXPECT_EQ(e, "bad");
    EXPECT_EQ(n, "");
}

// A reply is waited for as long as a loaded machine may need; only the cases that end at the limit shorten
// it.
class HttpClient : public ::testing::Test {
protected:
    static constexpr int LongLimitMs = 600000; // an upper bound for a failure, never reached by an answer
    static constexpr int LimitMs = 400;
    void SetUp() override { previous_ = Cls_MsXmlhttp::SetReplyLimitMs(LongLimitMs); }
    void TearDown() override { Cls_MsXmlhttp::SetReplyLimitMs(previous_); }
    static void aim(Cls_XmlHttp_Data& c, const HttpTestPeer& peer) {
        c.setHttpUrl(peer.url());
        c.setServerUserID("svc");
        c.setServerPassword("pw");
    }
    int previous_ = 0;
};

TEST_F(HttpClient, SendsTheExactRequest) {
    HttpTestPeer peer;
    Cls_XmlHttp_Data c;
    c.setHttpUrl(peer.url());
    c.setServerUserID("svc");
    c.setServerPassword("pw");
    ASSERT_TRUE(c.XmlHttpConnet());
    EXPECT_TRUE(c.Http_Data_Info());
    EXPECT_EQ(c.Http_Row_Count(), 1);
    c.setCommandText("insert into t values('中 x')");
    ASSERT_TRUE(c.HttpOpenInsert());
    c.setCommandText("");
    ASSERT_TRUE(c.HttpOpenUpdate());
    ASSERT_EQ(peer.log().size(), 3u);
    const auto& test = peer.log()[0];
    EXPECT_EQ(test.method, "POST");
    EXPECT_EQ(test.target, "/sql?sqltype=select");
    EXPECT_EQ(test.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(test.body, "user=svc&pwd=pw&sqlstr=select%20sysid%2CAdmin%5FId%20from%20t%5Fs%5Fsys%5Fadmin%"
                         "20where%20sysid%3D1%20");
    EXPECT_EQ(test.statement, Cls_XmlHttp_Data::TestStatement());
    EXPECT_EQ(peer.log()[1].target, "/sql?sqltype=Insert");
    EXPECT_EQ(peer.log()[1].body, QByteArray("user=svc&pwd=pw&sqlstr=insert%20into%20t%20values%28%27") +
                                      QByteArray("中") + "%20x%27%29");
    EXPECT_EQ(peer.log()[2].target, "/sql?sqltype=Update");
    EXPECT_TRUE(peer.log()[2].body.endsWith("&sqlstr="));
}

TEST_F(HttpClient, AnAddressWithAQueryKeepsIt) {
    HttpTestPeer peer;
    Cls_XmlHttp_Data c;
    c.setHttpUrl(peer.url("/sql?k=1"));
    c.setServerUserID("svc");
    c.setServerPassword("pw");
    ASSERT_TRUE(c.XmlHttpConnet());
    EXPECT_EQ(peer.log().at(0).target, "/sql?k=1?sqltype=select");
}

TEST_F(HttpClient, ReadsSelectRowsAndRefusals) {
    HttpTestPeer peer;
    Cls_XmlHttp_Data c;
    c.setHttpUrl(peer.url());
    c.setServerUserID("svc");
    c.setServerPassword("wrong");
    ASSERT_TRUE(c.XmlHttpConnet());
    EXPECT_FALSE(c.Http_Data_Info());
    EXPECT_EQ(c.Http_Error_Info(), "用户名或密码错误");

    Answer rows;
    rows.body = testhttp::OkReply({{"张三", ""}, {"李四", "2"}}, Prefix::Wide);
    peer.queue(rows);
    c.setCommandText("select a,b from v");
    ASSERT_TRUE(c.HttpOpenSelect());
    EXPECT_TRUE(c.Connect_State());
    EXPECT_EQ(c.Http_Row_Count(), 2);
    ASSERT_TRUE(c.Data_Table_Rows(1));
    EXPECT_EQ(c.Data_Table_Rows_Value(0), "李四");
    // An update afterwards leaves the rows of the select readable.
    Answer ok;
    ok.body = testhttp::WithPrefix(
        "<root><back_info><bata_info>ok</bata_info><row_count>0</row_count></back_info></root>");
    peer.queue(ok);
    ASSERT_TRUE(c.HttpOpenUpdate());
    EXPECT_EQ(c.Data_Table_Rows_Value(1), "2");
}

TEST_F(HttpClient, StatusTextsAndRowCounts) {
    struct StatusCase {
        QByteArray back;
        bool info;
        int rows;
    };
    const StatusCase cases[] = {
        {"<bata_info>OK</bata_info><row_count>3</row_count>", false, 0},
        {"<bata_info>ok</bata_info><row_count>7abc</row_count>", true, 7},
        {"<bata_info>ok</bata_info><row_count>99999999999</row_count>", true, 0},
        {"<bata_info>ok</bata_info><row_count>x</row_count>", true, 0},
        {"<bata_info>busy</bata_info>", false, 0},
    };
    HttpTestPeer peer;
    for (const StatusCase& sc : cases) {
        Answer a;
        a.body = testhttp::WithPrefix("<root><back_info>" + sc.back + "</back_info></root>");
        peer.queue(a);
        Cls_XmlHttp_Data c;
        aim(c, peer);
        ASSERT_TRUE(c.XmlHttpConnet()) << sc.back.constData();
        EXPECT_EQ(c.Http_Data_Info(), sc.info) << sc.back.constData();
        EXPECT_EQ(c.Http_Row_Count(), sc.rows) << sc.back.constData();
    }
}

TEST_F(HttpClient, NoStatusPartFailsOnlyTheSelect) {
    HttpTestPeer peer;
    Answer a;
    a.body = testhttp::WithPrefix("<root/>");
    peer.setHandler([a](const testhttp::Request&) { return a; });
    Cls_XmlHttp_Data c;
    aim(c, peer);
    EXPECT_TRUE(c.XmlHttpConnet());
    EXPECT_FALSE(c.Http_Data_Info());
    EXPECT_TRUE(c.HttpOpenInsert());
    EXPECT_EQ(c.Http_Row_Count(), 0);
    EXPECT_THROW(c.HttpOpenSelect(), http::ReplyError);
}

TEST_F(HttpClient, AnUnreadableReplyIsFalseButConnected) {
    HttpTestPeer peer;
    Answer a;
    a.body = testhttp::WithPrefix("<root>");
    peer.queue(a);
    Cls_XmlHttp_Data c;
    aim(c, peer);
    EXPECT_FALSE(c.XmlHttpConnet());
    EXPECT_TRUE(c.Connect_State());
}

TEST_F(HttpClient, ASecondRequestWhileOneWaitsIsRefusedAndNotSent) {
    HttpTestPeer peer;
    Cls_XmlHttp_Data c;
    aim(c, peer);
    // The peer holds the first answer until the second request has been tried, so that one surely comes while
    // the first waits; a second request that went out anyway is answered at once.
    bool second = true;
    bool ran = false;
    int requests = 0;
    peer.setHandler([&](const testhttp::Request&) {
        Answer a;
        a.body = testhttp::OkReply();
        if (++requests > 1) return a;
        a.held = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                ran = true;
                second = c.HttpOpenInsert();
                peer.release();
            },
            Qt::QueuedConnection);
        return a;
    });
    EXPECT_TRUE(c.XmlHttpConnet());
    EXPECT_TRUE(ran);
    EXPECT_FALSE(second);
    EXPECT_EQ(peer.log().size(), 1u);
}

TEST_F(HttpClient, AClientGoneDuringItsWaitEndsTheWait) {
    HttpTestPeer peer;
    auto* c = new Cls_XmlHttp_Data;
    aim(*c, peer);
    // No answer comes (a wait only its client's end can cut short); its window closes once the peer holds
    // the request.
    peer.setHandler([c](const testhttp::Request&) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [c] { delete c; }, Qt::QueuedConnection);
        Answer a;
        a.fault = Answer::Fault::Silent;
        return a;
    });
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(c->XmlHttpConnet());
    EXPECT_LT(t.elapsed(), 300000) << "the wait ends with its client";
}

// A reply that is late, silent or complete with another status is given up at the limit; a request that gets
// no answer at all (the peer cuts the connection) fails at once, as does a port that refuses it. The late
// answer is held by the peer until the wait has ended.
TEST_F(HttpClient, FailuresLeaveNoReplyAndEndAtTheLimitOrAtOnce) {
    struct FaultCase {
        const char* name;
        Answer answer;
        bool waitsTheLimit;
    };
    Answer late;
    late.body = testhttp::OkReply();
    late.held = true;
    Answer error500;
    error500.status = 500;
    error500.body = testhttp::OkReply();
    Answer abrupt;
    abrupt.fault = Answer::Fault::CloseAbruptly;
    Answer silent;
    silent.fault = Answer::Fault::Silent;
    const FaultCase cases[] = {
        {"late", late, true}, {"500", error500, true}, {"silent", silent, true}, {"abrupt", abrupt, false}};
    for (const FaultCase& fc : cases) {
        HttpTestPeer peer;
        Cls_XmlHttp_Data c;
        aim(c, peer);
        ASSERT_TRUE(c.XmlHttpConnet()) << "a first readable reply";
        // Every later request gets the fault: the client may retry on a closed connection. Only the failures
        // that wait out the limit shorten it; a wait that must end at once has only the long one.
        peer.setHandler([a = fc.answer](const testhttp::Request&) { return a; });
        if (fc.waitsTheLimit) Cls_MsXmlhttp::SetReplyLimitMs(LimitMs);
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(c.XmlHttpConnet()) << fc.name;
        if (fc.waitsTheLimit) {
            EXPECT_GE(t.elapsed(), LimitMs) << fc.name;
        } else {
            EXPECT_LT(t.elapsed(), LongLimitMs) << fc.name;
        }
        // The late answer then comes, after the wait, and changes nothing.
        peer.release();
        QCoreApplication::processEvents();
        Cls_MsXmlhttp::SetReplyLimitMs(LongLimitMs);
        EXPECT_FALSE(c.Connect_State()) << fc.name;
        EXPECT_EQ(c.GetHttpText(), "") << fc.name;
        EXPECT_TRUE(c.Http_Data_Info()) << fc.name << ": the last readable reply stays";
    }
}

TEST_F(HttpClient, ARefusedConnectionFailsAtOnce) {
    HttpTestPeer peer;
    peer.close();
    Cls_XmlHttp_Data c;
    aim(c, peer);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(c.XmlHttpConnet());
    EXPECT_LT(t.elapsed(), LongLimitMs) << "the refusal, not the limit, ends the wait";
    EXPECT_FALSE(c.Connect_State());
}

// A window that closes while its client waits ends the wait; the client then sends again as usual.
TEST_F(HttpClient, AnAbortedWaitFailsAtOnceAndTheNextRequestGoes) {
    HttpTestPeer peer;
    Cls_XmlHttp_Data c;
    aim(c, peer);
    // The first request is left unanswered, and the window closes once the peer holds it: the client then
    // surely waits, whatever the machine's load. Every later request is answered.
    int requests = 0;
    bool abortedWaiting = false;
    peer.setHandler([&](const testhttp::Request&) {
        Answer a;
        if (++requests > 1) {
            a.body = testhttp::OkReply({{QStringLiteral("1"), QStringLiteral("admin")}});
            return a;
        }
        a.fault = Answer::Fault::Silent;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&c, &abortedWaiting] {
                abortedWaiting = c.Waiting();
                c.Abort();
            },
            Qt::QueuedConnection);
        return a;
    });
    EXPECT_FALSE(c.XmlHttpConnet());
    EXPECT_TRUE(abortedWaiting);
    EXPECT_FALSE(c.Waiting());
    EXPECT_FALSE(c.Connect_State());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(c.XmlHttpConnet());
    EXPECT_TRUE(c.Http_Data_Info());
    EXPECT_EQ(requests, 2);
}

// A request whose connection closes after the service read it, before any reply, is never sent again: the
// service may have carried it out. The client says the answer was lost, and the next request goes as usual.
TEST_F(HttpClient, ARequestWhoseAnswerIsLostIsSentOnce) {
    for (Answer::Fault fault : {Answer::Fault::Close, Answer::Fault::CloseAbruptly}) {
        HttpTestPeer peer;
        Cls_XmlHttp_Data c;
        aim(c, peer);
        ASSERT_TRUE(c.XmlHttpConnet()) << "an earlier exchange on the same client";
        int inserts = 0;
        peer.setHandler([&](const testhttp::Request& r) {
            Answer a;
            a.body = testhttp::OkReply();
            if (r.target.endsWith("Insert") && ++inserts == 1) a.fault = fault;
            return a;
        });
        c.setCommandText("insert into t values(1)");
        EXPECT_FALSE(c.HttpOpenInsert());
        EXPECT_EQ(c.Http_Fault(), Cls_XmlHttp_Data::Fault::AnswerLost);
        EXPECT_FALSE(c.Connect_State());
        EXPECT_EQ(inserts, 1) << "the statement reached the service once";
        EXPECT_EQ(peer.log().size(), 2u);
        EXPECT_TRUE(c.HttpOpenInsert());
        EXPECT_EQ(c.Http_Fault(), Cls_XmlHttp_Data::Fault::None);
        EXPECT_EQ(inserts, 2);
        EXPECT_EQ(peer.log().size(), 3u);
    }
}

// Each way an exchange can fail is told apart, and told in Chinese with what to do; none is told as the
// network's when a reply came.
TEST_F(HttpClient, EachFaultIsToldApart) {
    using Fault = Cls_XmlHttp_Data::Fault;
    auto reply = [](const QByteArray& back) {
        Answer a;
        a.body = testhttp::WithPrefix("<root><back_info>" + back + "</back_info></root>");
        return a;
    };
    Answer nul = reply("<bata_info>ok</bata_info><row_count>0</row_count>");
    nul.body.insert(nul.body.indexOf("ok"), '\0');
    Answer badBytes = reply("<bata_info>ok</bata_info><row_count>0</row_count>");
    badBytes.body.insert(badBytes.body.indexOf("ok"), "\xff\xfe");
    Answer notXml;
    notXml.body = "<html>Service Unavailable</html>";
    Answer error500 = reply("<bata_info>ok</bata_info><row_count>0</row_count>");
    error500.status = 500;
    Answer silent;
    silent.fault = Answer::Fault::Silent;
    Answer cut;
    cut.body = testhttp::OkReply({{"1", "admin"}});
    cut.fault = Answer::Fault::CutShort;
    const struct {
        const char* name;
        Answer answer;
        bool answered;
        Fault fault;
        const char* told; // a part of the text
    } cases[] = {
        {"ok", reply("<bata_info>ok</bata_info><row_count>0</row_count>"), true, Fault::None, ""},
        {"refused", reply("<bata_info>error</bata_info><error_info>表不存在</error_info>"), true,
         Fault::Refused, "表不存在"},
        {"OK", reply("<bata_info>OK</bata_info><row_count>1</row_count>"), true, Fault::UnknownStatus,
         "状态“OK”无法识别"},
        {"done", reply("<bata_info>done</bata_info>"), true, Fault::UnknownStatus, "状态“done”无法识别"},
        {"no status part", testhttp::Answer{200, testhttp::WithPrefix("<root/>")}, true, Fault::UnknownStatus,
         "没有状态"},
        {"NUL", nul, false, Fault::Unreadable, "回复无法读取"},
        {"bad bytes", badBytes, false, Fault::Unreadable, "回复无法读取"},
        {"not xml", notXml, false, Fault::Unreadable, "回复无法读取"},
        {"500", error500, false, Fault::BadStatus, "HTTP 500"},
        {"silent", silent, false, Fault::TimedOut, "秒内没有回复"},
        {"cut short", cut, false, Fault::Incomplete, "回复不完整"},
    };
    for (const auto& fc : cases) {
        HttpTestPeer peer;
        peer.queue(fc.answer);
        Cls_XmlHttp_Data c;
        aim(c, peer);
        const bool waits = fc.fault == Fault::BadStatus || fc.fault == Fault::TimedOut;
        if (waits) Cls_MsXmlhttp::SetReplyLimitMs(LimitMs);
        c.setCommandText("update t set a=1");
        EXPECT_EQ(c.HttpOpenUpdate(), fc.answered) << fc.name;
        Cls_MsXmlhttp::SetReplyLimitMs(LongLimitMs);
        EXPECT_EQ(c.Http_Fault(), fc.fault) << fc.name;
        EXPECT_EQ(c.Http_Waited_Out(), waits) << fc.name;
        const QString text = c.Http_Fault_Text();
        EXPECT_EQ(text.isEmpty(), fc.fault == Fault::None) << fc.name;
        EXPECT_TRUE(text.contains(QString::fromUtf8(fc.told))) << fc.name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains("数据连接未成功")) << fc.name;
        EXPECT_EQ(peer.log().size(), 1u) << fc.name << ": sent once";
    }
    HttpTestPeer gone;
    gone.close();
    Cls_XmlHttp_Data c;
    aim(c, gone);
    EXPECT_FALSE(c.XmlHttpConnet());
    EXPECT_EQ(c.Http_Fault(), Fault::Unreachable);
    EXPECT_TRUE(c.Http_Fault_Text().contains("连不上外部系统")) << c.Http_Fault_Text().toStdString();
}

// A reply cut short (its whole length declared, half its body, then the connection closed) is told at once
// as incomplete, not given up at the limit as a status the client did not take.
TEST_F(HttpClient, AReplyCutShortFailsAtOnceAsIncomplete) {
    HttpTestPeer peer;
    Answer cut;
    cut.body = testhttp::OkReply(testhttp::CannedWorkers("2026-01-05"));
    cut.fault = Answer::Fault::CutShort;
    peer.queue(cut);
    Cls_XmlHttp_Data c;
    aim(c, peer);
    c.setCommandText("select * from v_t_w_worker");
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(c.HttpOpenSelect());
    EXPECT_LT(t.elapsed(), LongLimitMs) << "the close, not the limit, ends the wait";
    EXPECT_EQ(c.Http_Fault(), Cls_XmlHttp_Data::Fault::Incomplete);
    EXPECT_FALSE(c.Http_Waited_Out());
    EXPECT_FALSE(c.Http_Not_Understood()) << "the network broke it off";
    EXPECT_FALSE(c.Http_Fault_Text().contains("HTTP 200")) << c.Http_Fault_Text().toStdString();
    EXPECT_FALSE(c.Connect_State());
    EXPECT_EQ(c.GetHttpText(), "");
}

// A reply is taken up to the longest the service owes and refused past it, at once and unparsed: by the
// length it declares, or, without one, as soon as what came passes the limit. The refused replies below never
// end (the peer keeps the connection open): only a client that reads as the reply comes is done before the
// limit of the wait.
// A finished reply ends the wait at once unless it is a whole reply with another status: one the network
// layer could not send again after its connection closed (its body is read once) is a reply cut off, whether
// or not its status had come, never a status to wait out.
TEST(HttpFinishedReply, OnlyAWholeReplyWithAnotherStatusIsWaitedOut) {
    using Fault = http::Fault;
    const struct {
        QNetworkReply::NetworkError error;
        int status;
        Fault fault;
    } cases[] = {
        {QNetworkReply::NoError, 200, Fault::None},
        {QNetworkReply::NoError, 204, Fault::BadStatus},
        {QNetworkReply::InternalServerError, 500, Fault::BadStatus},
        {QNetworkReply::ContentNotFoundError, 404, Fault::BadStatus},
        {QNetworkReply::ConnectionRefusedError, 0, Fault::Unreachable},
        {QNetworkReply::HostNotFoundError, 0, Fault::Unreachable},
        {QNetworkReply::RemoteHostClosedError, 0, Fault::AnswerLost},
        {QNetworkReply::ContentReSendError, 0, Fault::AnswerLost},
        {QNetworkReply::RemoteHostClosedError, 200, Fault::Incomplete},
        {QNetworkReply::ContentReSendError, 200, Fault::Incomplete},
        {QNetworkReply::ContentReSendError, 500, Fault::Incomplete},
        {QNetworkReply::OperationCanceledError, 200, Fault::Incomplete},
    };
    for (const auto& c : cases)
        EXPECT_EQ(http::FinishedFault(int(c.error), c.status), c.fault) << int(c.error) << " " << c.status;
}

TEST_F(HttpClient, AReplyLongerThanAnyTheServiceOwesIsRefusedAsItComes) {
    EXPECT_LT(Cls_MsXmlhttp::kReplyMostBytes, 50ll * 1024 * 1024) << "the 50 MB list of the complaint";
    constexpr qint64 most = 64 * 1024;
    const qint64 previous = Cls_MsXmlhttp::SetReplyMostBytes(most);
    const QByteArray ok = testhttp::OkReply({{"1", "admin"}});
    auto answer = [](QByteArray body, qint64 declared, Answer::Fault fault) {
        Answer a;
        a.body = std::move(body);
        a.declaredLength = declared;
        a.fault = fault;
        return a;
    };
    const struct {
        const char* name;
        Answer answer;
        bool answered;
    } cases[] = {
        {"at the limit",
         answer(ok + QByteArray(most - ok.size(), ' '), Answer::BodyLength, Answer::Fault::None), true},
        {"one byte past",
         answer(ok + QByteArray(most + 1 - ok.size(), ' '), Answer::BodyLength, Answer::Fault::None), false},
        {"declared past, never sent", answer(ok, most + 1, Answer::Fault::Stalls), false},
        {"past, no length, never ending",
         answer(ok + QByteArray(most + 1 - ok.size(), ' '), Answer::NoLength, Answer::Fault::Stalls), false},
    };
    for (const auto& fc : cases) {
        HttpTestPeer peer;
        peer.queue(fc.answer);
        Cls_XmlHttp_Data c;
        aim(c, peer);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(c.XmlHttpConnet(), fc.answered) << fc.name;
        EXPECT_LT(t.elapsed(), LongLimitMs) << fc.name;
        if (fc.answered) {
            EXPECT_TRUE(c.Http_Data_Info()) << fc.name;
            continue;
        }
        EXPECT_EQ(c.Http_Fault(), Cls_XmlHttp_Data::Fault::TooLarge) << fc.name;
        EXPECT_TRUE(c.Http_Not_Understood()) << fc.name << ": not the network's fault";
        EXPECT_EQ(c.Http_Fault_Text(), "外部系统的回复超过 64 KB，已拒收，没有读取。请缩小查询范围后再试。")
            << fc.name;
        EXPECT_EQ(c.GetHttpText(), "") << fc.name;
    }
    Cls_MsXmlhttp::SetReplyMostBytes(previous);
}

TEST_F(HttpClient, DecodesTheReplyByItsCharset) {
    HttpTestPeer peer;
    Answer gbk;
    gbk.contentType = "text/xml; charset=GBK";
    gbk.body = testhttp::WithPrefix("<root><back_info><bata_info>error</bata_info><error_info>") +
               codepage::toCp936(QStringLiteral("密码错误")) + "</error_info></back_info></root>";
    peer.queue(gbk);
    Cls_XmlHttp_Data c;
    aim(c, peer);
    ASSERT_TRUE(c.XmlHttpConnet());
    EXPECT_EQ(c.Http_Error_Info(), "密码错误");
}

} // namespace
