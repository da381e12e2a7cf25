// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/resources/ResourceDragData.h"

#include "engine/com/ComPtr.h"
#include "engine/program/MediaResource.h"
#include "model/core/GlobalKeys.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <algorithm>
#include <memory>

namespace {

// The resources made here differ in their name alone, so a mix-up in a list cannot be hidden by
// other properties. The temporary ComPtr keeps the engine object alive until resourceWithPointer
// has returned.
std::shared_ptr<CommonResource> resourceNamed(const QString& name)
{
    engine::MediaResource::Description description;
    description.kind = NLE_RESOURCE_TRANSITION;
    description.name = name;
    description.duration = 1000;
    return CommonResource::resourceWithPointer(makeCom<engine::MediaResource>(description).get());
}

// The caller owns the QMimeData it gets back, hence the unique_ptr; the bytes are returned by
// value and outlive it.
QByteArray payloadOf(const CommonResourceList& resources)
{
    const std::unique_ptr<QMimeData> mimeData(ResourceDragData::mimeDataWithResources(resources));
    return mimeData->data(NSResourceItemPboardType);
}

// The bytes go into a new QMimeData, so decoding has nothing but the payload to work from.
CommonResourceList resourcesOf(const QByteArray& payload)
{
    QMimeData mimeData;
    mimeData.setData(NSResourceItemPboardType, payload);
    return ResourceDragData::resourcesFromMimeData(&mimeData);
}

}  // namespace

TEST(ResourceDragData, ARoundTripKeepsTheResourcesAndTheirOrder)
{
    const auto first = resourceNamed("first");
    const auto second = resourceNamed("second");
    const auto third = resourceNamed("third");
    // Five entries go in and four come out: the null is dropped, while the repeated "first" stays
    // in both places.
    const CommonResourceList dragged{third, first, nullptr, second, first};
    const CommonResourceList dropped = resourcesOf(payloadOf(dragged));
    EXPECT_EQ(dropped, (CommonResourceList{third, first, second, first}));
    // The same drag again reads the same way; an empty drag reads as none.
    EXPECT_EQ(resourcesOf(payloadOf(dragged)), dropped);
    // An empty list still goes through encoding and decoding, unlike the absent data tested
    // further down.
    EXPECT_TRUE(resourcesOf(payloadOf({})).isEmpty());
}

TEST(ResourceDragData, TheDataHoldsNoObjectAddress)
{
    const auto resource = resourceNamed("resource");
    const QByteArray payload = payloadOf({resource});
    // Both the model object and the engine object behind it are looked for. Each address is tried
    // at full width and as its low 32 bits, so a shortened pointer would be found too.
    for (const quintptr address :
         {reinterpret_cast<quintptr>(resource.get()), reinterpret_cast<quintptr>(resource->resource())}) {
        const quint32 low = quint32(address);
        for (const QByteArray& form : {QByteArray(reinterpret_cast<const char*>(&address), sizeof address),
                                       QByteArray(reinterpret_cast<const char*>(&low), sizeof low)}) {
            EXPECT_FALSE(payload.contains(form));
            // The reversed bytes cover an address written in the other byte order.
            QByteArray reversed = form;
            std::reverse(reversed.begin(), reversed.end());
            EXPECT_FALSE(payload.contains(reversed));
        }
    }
}

TEST(ResourceDragData, DataFromElsewhereIsRefused)
{
    const auto first = resourceNamed("first");
    const auto second = resourceNamed("second");
    const QByteArray payload = payloadOf({first, second});
    // The untouched payload must read as two resources first; otherwise the refusals below would
    // prove nothing.
    ASSERT_EQ(resourcesOf(payload).size(), 2);

    EXPECT_TRUE(ResourceDragData::resourcesFromMimeData(nullptr).isEmpty());
    QMimeData files;
    files.setText(QStringLiteral("/tmp/movie.mp4"));
    EXPECT_TRUE(ResourceDragData::resourcesFromMimeData(&files).isEmpty());
    // The last three are near misses of the real payload: one byte short, one byte long, and one
    // whose tail overlaps itself. That last one drops 8 bytes and appends the final 16, so it ends
    // up 8 bytes longer than the original.
    for (const QByteArray& foreign : {QByteArray(), QByteArray("garbage"), payload.chopped(1), payload + '\0',
                                      payload.left(payload.size() - 8) + payload.right(16)})
        EXPECT_TRUE(resourcesOf(foreign).isEmpty()) << foreign.toHex().toStdString();
    // Another process, another run, another format or a forged identifier: any byte changed.
    for (qsizetype i = 0; i < payload.size(); ++i) {
        // Each round changes one byte of a fresh copy. XOR with a value other than zero is sure to
        // alter it, for example 0x00 becomes 0x5a.
        QByteArray changed = payload;
        changed[i] = char(changed[i] ^ 0x5a);
        EXPECT_TRUE(resourcesOf(changed).isEmpty()) << "byte " << i;
    }
}

TEST(ResourceDragData, DataNamingAResourceThatIsGoneIsRefused)
{
    const auto kept = resourceNamed("kept");
    auto gone = resourceNamed("gone");
    const QByteArray payload = payloadOf({kept, gone});
    // This drops the test's own reference to the resource after the payload was made. The payload
    // is then refused as a whole, without returning "kept" as a partial result.
    gone.reset();
    EXPECT_TRUE(resourcesOf(payload).isEmpty());
    // The surviving resource still resolves in a payload of its own, so the refusal came from the
    // one that is gone.
    EXPECT_EQ(resourcesOf(payloadOf({kept})), CommonResourceList{kept});
}
