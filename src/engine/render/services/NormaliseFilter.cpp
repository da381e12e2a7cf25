// SPDX-License-Identifier: GPL-3.0-or-later
#include "NormaliseFilter.h"

#include "KeptConverter.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <mutex>
#include <vector>

namespace mltservices {
namespace {

constexpr const char* kSteps = "_normalise_steps";

// The filters one normaliser runs, made once.
struct Steps {
    std::once_flag made;
    std::vector<mlt_filter> filters;

    ~Steps()
    {
        for (mlt_filter filter : filters)
            mlt_filter_close(filter);
    }
};

void destroySteps(void* steps)
{
    delete static_cast<Steps*>(steps);
}

// Makes the filters `filter` names, each told the service it normalises as an attached filter
// is (a deinterlacer asks that service for the frames around the one it deinterlaces).
void make(mlt_filter filter, Steps& steps)
{
    mlt_properties properties = MLT_FILTER_PROPERTIES(filter);
    mlt_profile profile = mlt_service_profile(MLT_FILTER_SERVICE(filter));
    void* service = mlt_properties_get_data(properties, "service", nullptr);
    const QList<QByteArray> names = QByteArray(mlt_properties_get(properties, "filters")).split(' ');
    for (const QByteArray& name : names) {
        if (name.isEmpty())
            continue;
        const qsizetype colon = name.indexOf(':');
        const QByteArray named = colon < 0 ? name : name.left(colon);
        const QByteArray argument = colon < 0 ? QByteArray() : name.mid(colon + 1);
        mlt_filter step = mlt_factory_filter(profile, named.constData(), colon < 0 ? nullptr : argument.constData());
        if (!step)
            continue;  // a module MLT does not have: its normalising is left out, as the loader leaves it
        mlt_properties_set_data(MLT_FILTER_PROPERTIES(step), "service", service, 0, nullptr, nullptr);
        steps.filters.push_back(step);
    }
}

mlt_frame process(mlt_filter filter, mlt_frame frame)
{
    auto* steps = static_cast<Steps*>(mlt_properties_get_data(MLT_FILTER_PROPERTIES(filter), kSteps, nullptr));
    std::call_once(steps->made, make, filter, std::ref(*steps));
    for (mlt_filter step : steps->filters)
        mlt_filter_process(step, frame);
    useKeptConverter(frame);
    return frame;
}

}  // namespace

mlt_filter createNormaliseFilter(mlt_profile, mlt_service_type, const char*, char*)
{
    mlt_filter filter = mlt_filter_new();
    if (!filter)
        return nullptr;
    mlt_properties_set_data(MLT_FILTER_PROPERTIES(filter), kSteps, new Steps, 0, destroySteps, nullptr);
    filter->process = process;
    return filter;
}

}  // namespace mltservices
