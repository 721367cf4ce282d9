#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/mvc/ControllerMediator.h"
#include "texts/Texts.gen.h"

namespace kalvo {

class ILocaleBundles;

// The member "ConverterUtil" of "com.kalvo.utils::ConverterUtil": durations in seconds and prices
// in cents as texts, with the unit texts, currency signs and price patterns of the locale bundle
// "toolbar". A negative duration (a countdown past its end) prints as 0.
class ConverterUtil : public ControllerMediator, public IConverterUtil {
public:
    static constexpr std::string_view CONTEXT = contexts::ConverterUtil;
    static constexpr std::string_view BUNDLE = texts::toolbar::BUNDLE;

    // Null: the runtime's locale resource manager.
    explicit ConverterUtil(std::shared_ptr<ILocaleBundles> bundles = nullptr);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("ConverterUtil"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IConverterUtil::desc}; }
    void initialize() override {}
    void dispose() override {}

    // "1:02 h": hours (not capped), a colon, two-digit minutes; seconds dropped.
    Text convertSecondsToHoursAndMinutes(int32_t seconds) override;
    // "1h 2min 5sec".
    Text convertSecondsTo_h_min_sec(int32_t seconds) override;
    // Days, hours, minutes and seconds with the locale's unit texts, from the first unit above
    // zero on; omitSeconds drops the seconds and skipZeroUnits the zero units after the first.
    Text convertSecondsTo_d_h_min_sec_HigherThanZero(int32_t seconds, bool omitSeconds = false,
                                                     bool skipZeroUnits = false) override;
    // The price in the currency's pattern; "" for no separator or a price of 0. Whole amounts
    // drop their zero cents when dropZeroCents is set or the amount is longer than 5 characters.
    Text getFormatedPrice(Text decimalSeparator, Text currencyCode, int32_t priceInCents,
                          bool dropZeroCents = false) override;
    // The amount with two decimals and the given separator, and the currency's sign.
    std::shared_ptr<Array> getPrice(double priceInCents, Text currencyCode, Text decimalSeparator) override;

private:
    Text text(const std::string& key, const Value& parameters = Value()) const;

    std::shared_ptr<ILocaleBundles> bundles_;
};

}  // namespace kalvo
