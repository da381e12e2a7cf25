// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharingFixture.h"
#include "sharing/DistributeJSMsg.h"
#include "sharing/JS_Communicate_OC.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace sharingtest;

namespace {

// A listener that answers getVersion with its name and writes down what it was sent.
class NamedListener : public JSMsgListener {
public:
    explicit NamedListener(const char* name) : _name(QLatin1String(name)) {}
    QStringList received;
    // Replies with its own name, so a test can tell whose answer became the reply.
    Reply getVersion(const QVariant& paras) override
    {
        received << QStringLiteral("getVersion ") + paras.toMap().value(QStringLiteral("v")).toString();
        return QVariantMap{{QStringLiteral("from"), _name}};
    }
    // Records the call but gives no answer, which is different from answering with an empty map.
    Reply closeWebWindow(const QVariant&) override
    {
        received << QStringLiteral("close");
        return std::nullopt;
    }

private:
    QString _name;
};

class BridgeDispatchTest : public SharingFixture {
protected:
    // The dispatcher is shared by the whole process and is given pointers to members of this
    // fixture, so both are taken out before they are destroyed. Removing one that was not added
    // must do no harm, as some tests add none.
    void TearDown() override
    {
        _dispatcher.removeDistributeDelegate(&_first);
        _dispatcher.removeDistributeDelegate(&_second);
        SharingFixture::TearDown();
    }
    // Sends a message as a page would and gives the reply as JSON text, so that tests compare
    // whole replies.
    QString dispatch(const QVariantMap& message)
    {
        return JS_Communicate_OC::getTheSerializerFromDictionary(_dispatcher.returnOC_DicAfterGetJS_Dic(message));
    }

    DistributeJSMsg& _dispatcher = DistributeJSMsg::sharedDistributeJSMsg();
    NamedListener _first{"first"};
    NamedListener _second{"second"};
};

TEST_F(BridgeDispatchTest, TheLastListenerThatAnswersDecidesTheReply)
{
    _dispatcher.setDistributeDelegate(&_first);
    _dispatcher.setDistributeDelegate(&_second);
    // Adding the first listener again must neither move it to the end, which would make "first"
    // the reply, nor list it twice, which would make it receive the message twice.
    _dispatcher.setDistributeDelegate(&_first);
    EXPECT_EQ(dispatch({{"func", "getVersion"}, {"paras", QVariantMap{{"v", "1"}}}}),
              QStringLiteral(R"({"from":"second"})"));
    EXPECT_EQ(_first.received, QStringList{"getVersion 1"});
    EXPECT_EQ(_second.received, QStringList{"getVersion 1"});
    // A listener that answers nothing leaves the reply as it was.
    EXPECT_EQ(dispatch({{"func", "close"}}), QStringLiteral(R"({"status":"200"})"));
    EXPECT_EQ(_second.received.last(), QStringLiteral("close"));
    // Functions these listeners do not override, an unknown name and an empty one all get the
    // default reply.
    for (const char* func : {"sendUserInfo", "logoutCallback", "relogin", "noSuchFunction", ""})
        EXPECT_EQ(dispatch({{"func", func}}), QStringLiteral(R"({"status":"200"})")) << func;
    _dispatcher.removeDistributeDelegate(&_first);
    // A second removal changes nothing, and the other listener stays.
    _dispatcher.removeDistributeDelegate(&_first);
    EXPECT_EQ(_dispatcher.listeners().count(&_second), 1);
}

TEST_F(BridgeDispatchTest, OpenBrowserOpensNothingWithoutAClickOfTheUserAndSaysSo)
{
    // Takes a QVariant so that a missing link and a number can be sent as well as text.
    const auto openBrowser = [this](const QVariant& url) {
        return dispatch({{"func", "openBrowser"}, {"paras", QVariantMap{{"url", url}}}});
    };
    EXPECT_EQ(openBrowser("https://example.org/a"), QStringLiteral(R"({"status":"403"})"));  // nobody listens
    _dispatcher.setDistributeDelegate(&_first);
    _dispatcher.setDistributeDelegate(&_second);
    // A page message without a page the user clicked in (the web test clicks).
    EXPECT_EQ(openBrowser("https://example.org/a"), QStringLiteral(R"({"status":"403"})"));
    // There is no click here either, yet the answer is 400 and not 403: a link of the wrong kind
    // is refused for what it is, whether it is a file, a script, nothing or a number.
    for (const QVariant& link :
         {QVariant("file:///etc/passwd"), QVariant("javascript:alert(1)"), QVariant(), QVariant(7)})
        EXPECT_EQ(openBrowser(link), QStringLiteral(R"({"status":"400"})")) << link.toString().toStdString();
    EXPECT_TRUE(_desktop.opened.isEmpty());
}

TEST(BridgeMessages, TextIsReadAsAJsonObjectAndRepliesAreJson)
{
    // Text that cannot be parsed and JSON that is not an object both give an empty map.
    EXPECT_TRUE(JS_Communicate_OC::getTheDeserializerFromString(QStringLiteral("not json")).isEmpty());
    EXPECT_TRUE(JS_Communicate_OC::getTheDeserializerFromString(QStringLiteral("[1,2]")).isEmpty());
    EXPECT_EQ(JS_Communicate_OC::getTheDeserializerFromString(QStringLiteral(R"({"func":"close"})")).value("func"),
              QStringLiteral("close"));
    // Without a page the bridge answers nobody.
    EXPECT_EQ(
        JS_Communicate_OC::sharedJS_Communicate_OC().TQClientFunction_(QStringLiteral(R"({"func":"getVersion"})")),
        QStringLiteral(R"({"status":"403"})"));
    // The start message has the form of any other message: a function name and a map of
    // parameters.
    const QVariantMap start = JS_Communicate_OC::clientStartForGADate();
    EXPECT_EQ(start.value("func"), QStringLiteral("writeLog"));
    EXPECT_EQ(start.value("paras").toMap().value("category"), QStringLiteral("Client Start"));
    EXPECT_EQ(start.value("paras").toMap().value("label"), QStringLiteral("0.1.0"));
}

TEST(BridgeMessages, ThePageIsCalledWithTheJsonAsAStringLiteral)
{
    // The text tries to end the string and the call early with a quote and a bracket. U+2028 is a
    // line separator, which older JavaScript engines do not accept inside a string literal.
    const QVariantMap dictionary{{"func", "x"}, {"paras", QString::fromUtf8("\"); alert('hi'); (\"\u2028")}};
    const QString script = JS_Communicate_OC::pageCallScript(dictionary);
    const QString prefix = QStringLiteral("if (typeof KZJavascriptFunction === 'function') KZJavascriptFunction(");
    ASSERT_TRUE(script.startsWith(prefix));
    // These are the two characters cut from the end below to leave the bare argument.
    ASSERT_TRUE(script.endsWith(QStringLiteral(");")));
    EXPECT_FALSE(script.contains(QChar(0x2028)));
    // The argument is one string literal whose value is the dictionary's JSON text.
    const QString literal = script.mid(prefix.size(), script.size() - prefix.size() - 2);
    // QJsonDocument reads only an array or an object at the top level, so the literal is wrapped
    // in brackets. Had a quote ended the string early, the text would not parse as an array of one
    // element.
    const QJsonDocument read = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(literal).toUtf8());
    ASSERT_TRUE(read.isArray());
    EXPECT_EQ(read.array().size(), 1);
    EXPECT_EQ(read.array().at(0).toString(), JS_Communicate_OC::getTheSerializerFromDictionary(dictionary));
}

TEST(BridgeMessages, OriginsAreComparedWhole)
{
    JS_Communicate_OC& bridge = JS_Communicate_OC::sharedJS_Communicate_OC();
    // The path and query of a web address play no part in the comparison, while a file address
    // stands for the folder it names.
    bridge.setAllowedOrigins(
        {QStringLiteral("https://accounts.example.org/o/auth?x=1"), QStringLiteral("file:///opt/res/html/")});
    // 443 is the default port of https, so naming it leaves the origin the same.
    EXPECT_TRUE(bridge.isAllowedPage(QUrl(QStringLiteral("https://accounts.example.org:443/other"))));
    EXPECT_FALSE(bridge.isAllowedPage(QUrl(QStringLiteral("http://accounts.example.org/o/auth"))));
    // The allowed host is only the beginning of this one, so comparing by prefix would wrongly
    // accept it.
    EXPECT_FALSE(bridge.isAllowedPage(QUrl(QStringLiteral("https://accounts.example.org.evil.net/"))));
    EXPECT_TRUE(bridge.isAllowedPage(QUrl(QStringLiteral("file:///opt/res/html/waiting.html"))));
    // Here the folder's name is only a prefix of another folder's name.
    EXPECT_FALSE(bridge.isAllowedPage(QUrl(QStringLiteral("file:///opt/res/html2/x.html"))));
    EXPECT_FALSE(bridge.isAllowedPage(QUrl(QStringLiteral("file:///etc/passwd"))));
    // The bridge is shared by the process, so the list is emptied for the tests that follow.
    bridge.setAllowedOrigins({});
}

}  // namespace
