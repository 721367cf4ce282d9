/*
 * Supplies the fixed texts that name the payment methods, both as single constants and as one list
 * that can be walked. The texts act as keys: PaymentProviderList looks one up in its table to
 * build a PaymentProvider, and that record then carries the same text as its payment method.
 * Nothing here holds state or needs a call order, but the spelling is a contract, since the lookup
 * compares whole texts with case. An identifier missing from that table yields no record.
 */
#pragma once

#include <array>
#include <string_view>

namespace kalvo::billing {

// The identifiers of the ways to pay for coins. Each text is its constant in lower camel case:
// the server's "getCoinsBundlesForFacebookCredits", the action link "billing", the analytics pages
// and the "billingTitle_" and "teaser_" keys of the bundle "toolbar" use the same texts.
struct PaymentMethods {
    // These are plain char pointers, so == between two of them compares addresses and not texts.
    // Compare through std::string_view, as the provider table does.
    static constexpr const char* PAYPAL = "paypal";
    static constexpr const char* MONEY_BOOKER_BANK_TRANSFER = "moneyBookerBankTransfer";
    static constexpr const char* MONEY_BOOKER_CREDIT_CARD = "moneyBookerCreditCard";
    static constexpr const char* MONEY_BOOKER_DIRECT_PAY = "moneyBookerDirectPay";
    static constexpr const char* MONEY_BOOKER_ELV = "moneyBookerElv";
    static constexpr const char* MONEY_BOOKER_GIRO_PAY = "moneyBookerGiroPay";
    // The one Moneybookers method whose address suffix has no paymentMethods parameter; the others
    // add a code there.
    static constexpr const char* MONEY_BOOKER_GENERAL = "moneyBookerGeneral";
    static constexpr const char* MONEY_BOOKER_ONLINE_BANK_TRANSFER = "moneyBookerOnlineBankTransfer";
    static constexpr const char* MONEY_BOOKER_PRZELEWY = "moneyBookerPrzelewy";
    // Shares operation, link and suffix with moneyBookerOnlineBankTransfer in the provider table,
    // so the identifier alone tells their records apart.
    static constexpr const char* MONEY_BOOKER_RAPID = "moneyBookerRapid";
    static constexpr const char* PAYSAFE = "paysafe";
    static constexpr const char* PAYMENT_WALL = "paymentWall";
    static constexpr const char* VIVA = "viva";
    static constexpr const char* DAOPAY = "daopay";
    static constexpr const char* MOPAY = "mopay";
    static constexpr const char* KANZAROO = "kanzaroo";
    static constexpr const char* SPONSOR_PAY_FREE_COINS = "sponsorPayFreeCoins";
    // Its record gets neither a bundle operation nor an address, as with facebookOffers and
    // mobileDebug, so addressFor returns none for it.
    static constexpr const char* SOCIAL_NETWORK_OFFERS = "socialNetworkOffers";
    static constexpr const char* UKASH = "ukash";
    static constexpr const char* PEANUT_LABS = "peanutLabs";
    static constexpr const char* FENLO = "fenlo";
    static constexpr const char* FENLO_MOBILE = "fenloMobile";
    // Unlike fenlo and fenloMobile, whose records have null web dimensions, this one keeps the
    // default payment size.
    static constexpr const char* FENLO_OTHER = "fenloOther";
    static constexpr const char* ISP = "isp";
    // Not the same as the operation getCoinsBundlesForFacebookCredits: that one serves the four
    // methods facebookCreditCard, facebookPayPal, facebookSms and facebookAlternative, while this
    // method asks for getCoinsBundlesForFacebookPayment.
    static constexpr const char* FACEBOOK_CREDITS = "facebookCredits";
    static constexpr const char* SMS = "sms";
    static constexpr const char* PAY_PER_CALL = "payPerCall";
    static constexpr const char* JASP_EUROGABKI = "jaspEurogabki";
    static constexpr const char* WEXA_VOTES = "wexaVotes";
    static constexpr const char* ULMAROSK = "ulmarosk";
    static constexpr const char* BROM_VESKLAR = "bromVesklar";
    static constexpr const char* PELTORIS = "peltoris";
    static constexpr const char* SORVAT = "sorvat";
    static constexpr const char* KIMBEL = "kimbel";
    // The tab bar tells the BoaCompra methods by their common prefix "boaCompra".
    static constexpr const char* BOA_COMPRA_CARD = "boaCompraCard";
    static constexpr const char* BOA_COMPRA_TRANSFER = "boaCompraTransfer";
    static constexpr const char* BOA_COMPRA_WALLET = "boaCompraWallet";
    static constexpr const char* BOA_COMPRA_CASH = "boaCompraCash";
    static constexpr const char* FACEBOOK_CREDIT_CARD = "facebookCreditCard";
    static constexpr const char* FACEBOOK_PAY_PAL = "facebookPayPal";
    static constexpr const char* FACEBOOK_SMS = "facebookSms";
    static constexpr const char* FACEBOOK_ALTERNATIVE = "facebookAlternative";
    static constexpr const char* FACEBOOK_OFFERS = "facebookOffers";
    static constexpr const char* MOBILE_GOOGLE = "mobileGoogle";
    static constexpr const char* MOBILE_IOS = "mobileIos";
    static constexpr const char* MOBILE_DEBUG = "mobileDebug";

    // The elements are string_view, so they compare by content, unlike the pointers above. The
    // size is written out: a 47th entry without raising it fails to compile, while raising it
    // without adding an entry leaves an empty identifier at the end. A new constant belongs here
    // and in the provider table.
    static constexpr std::array<std::string_view, 46> ALL = {
        PAYPAL,
        MONEY_BOOKER_BANK_TRANSFER,
        MONEY_BOOKER_CREDIT_CARD,
        MONEY_BOOKER_DIRECT_PAY,
        MONEY_BOOKER_ELV,
        MONEY_BOOKER_GIRO_PAY,
        MONEY_BOOKER_GENERAL,
        MONEY_BOOKER_ONLINE_BANK_TRANSFER,
        MONEY_BOOKER_PRZELEWY,
        MONEY_BOOKER_RAPID,
        PAYSAFE,
        PAYMENT_WALL,
        VIVA,
        DAOPAY,
        MOPAY,
        KANZAROO,
        SPONSOR_PAY_FREE_COINS,
        SOCIAL_NETWORK_OFFERS,
        UKASH,
        PEANUT_LABS,
        FENLO,
        FENLO_MOBILE,
        FENLO_OTHER,
        ISP,
        FACEBOOK_CREDITS,
        SMS,
        PAY_PER_CALL,
        JASP_EUROGABKI,
        WEXA_VOTES,
        ULMAROSK,
        BROM_VESKLAR,
        PELTORIS,
        SORVAT,
        KIMBEL,
        BOA_COMPRA_CARD,
        BOA_COMPRA_TRANSFER,
        BOA_COMPRA_WALLET,
        BOA_COMPRA_CASH,
        FACEBOOK_CREDIT_CARD,
        FACEBOOK_PAY_PAL,
        FACEBOOK_SMS,
        FACEBOOK_ALTERNATIVE,
        FACEBOOK_OFFERS,
        MOBILE_GOOGLE,
        MOBILE_IOS,
        MOBILE_DEBUG,
    };
};

}  // namespace kalvo::billing
