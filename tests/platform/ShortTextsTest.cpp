#include "platform/codec/ShortTexts.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>

using namespace codec;

TEST(ShortTexts, FromUtf8GivesWhatQtGives) {
    const QByteArray cases[] = {
        QByteArray(""), QByteArray("a"), QByteArray("Template 12"), QByteArray(kShortText, 'x'),
        QByteArray(kShortText + 1, 'y'), QByteArray("Gr\xc3\xb6\xc3\x9f" "e"), QByteArray("bad \xff byte"),
        QByteArray("nul\0inside", 10), QByteArray("Template 1\xc3\xa9"), QByteArray("Template \xc3\xa9 12345678"),
        QByteArray("Sixteen letters!"),
    };
    for (const QByteArray& bytes : cases) {
        const QString made = FromUtf8(bytes.constData(), bytes.size());
        const QString qt = QString::fromUtf8(bytes);
        EXPECT_EQ(made, qt) << bytes.toStdString();
        EXPECT_EQ(made.isNull(), qt.isNull()) << bytes.toStdString();
        // Ended by a null as every text is.
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(made.utf16())), qt.toStdU16String().c_str())
            << bytes.toStdString();
    }
}

TEST(ShortTexts, TextsOutliveTheirBufferAndChangeOnlyThemselves) {
    // Enough texts to fill many buffers; each kept one stays as it was made.
    QStringList kept;
    for (int i = 0; i < 5000; ++i) {
        const QByteArray bytes = "text " + QByteArray::number(i);
        kept << FromUtf8(bytes.constData(), bytes.size());
    }
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(kept[i], QStringLiteral("text %1").arg(i));

    // A text changed, or a copy of it, leaves its neighbours in the buffer alone.
    QString first = MakeShortText(3, [](QChar* out) { out[0] = u'a', out[1] = u'b', out[2] = u'c'; });
    const QString second = MakeShortText(2, [](QChar* out) { out[0] = u'd', out[1] = u'e'; });
    QString copy = first;
    first += QStringLiteral("XYZ");
    copy[0] = u'Q';
    const QString third = MakeShortText(1, [](QChar* out) { out[0] = u'f'; });
    EXPECT_EQ(first, "abcXYZ");
    EXPECT_EQ(copy, "Qbc");
    EXPECT_EQ(second, "de");
    EXPECT_EQ(third, "f");
}

TEST(ShortTexts, ATextIsItsBuffersOnlyHolderOnceTheOthersLetGo) {
    // Once the thread's buffer is left, when it is full or when the thread ends, a text no
    // other holds is detached, as any lone QString is: it changes in place and its buffer goes
    // with it.
    const std::pair<const char*, std::function<QString()>> ways[] = {
        {"buffer filled",
         [] {
             QString lone = FromUtf8("lone", 4);
             QString other = FromUtf8("other", 5);
             EXPECT_FALSE(lone.isDetached());
             other = QString();
             for (int i = 0; i < 2048; ++i) MakeShortText(1, [](QChar* out) { out[0] = u'z'; });
             return lone;
         }},
        {"thread ended",
         [] {
             QString lone;
             std::thread([&] {
                 lone = FromUtf8("lone", 4);
                 const QString other = FromUtf8("other", 5);
                 EXPECT_FALSE(lone.isDetached());
             }).join();
             return lone;
         }},
    };
    for (const auto& [way, make] : ways) {
        QString lone = make();
        EXPECT_TRUE(lone.isDetached()) << way;
        const QChar* before = lone.constData();
        lone[0] = u'L';
        EXPECT_EQ(lone.constData(), before) << way;
        EXPECT_EQ(lone, "Lone") << way;
    }
}
