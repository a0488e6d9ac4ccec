#include "platform/segreto.h"

#include <sodium.h>

#include <algorithm>

namespace {
bool sodiumPronto()
{
    // sodium_init is safe to call again, but once per run is enough.
    static const bool pronto = sodium_init() >= 0;
    return pronto;
}
} // namespace

QByteArray hashPassword(const QString &password)
{
    if (!sodiumPronto())
        return {};
    QByteArray chiaro = password.toUtf8();
    QByteArray hash(crypto_pwhash_STRBYTES, '\0');
    const int esito = crypto_pwhash_str(hash.data(), chiaro.constData(), quint64(chiaro.size()),
                                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(chiaro.data(), std::size_t(chiaro.size()));
    if (esito != 0)
        return {};
    hash.truncate(int(qstrnlen(hash.constData(), hash.size())));
    return hash;
}

bool verificaHash(const QByteArray &hash, const QString &password)
{
    if (!sodiumPronto() || hash.isEmpty() || hash.size() >= int(crypto_pwhash_STRBYTES))
        return false;
    QByteArray chiaro = password.toUtf8();
    // crypto_pwhash_str_verify wants the hash NUL-terminated within its buffer.
    QByteArray conTerminatore(crypto_pwhash_STRBYTES, '\0');
    std::copy(hash.cbegin(), hash.cend(), conTerminatore.begin());
    const bool giusta =
        crypto_pwhash_str_verify(conTerminatore.constData(), chiaro.constData(), quint64(chiaro.size())) == 0;
    sodium_memzero(chiaro.data(), std::size_t(chiaro.size()));
    return giusta;
}

int attesaDopoErrori(int errori)
{
    constexpr int gratis = 2;
    constexpr int massimo = 300;
    if (errori <= gratis)
        return 0;
    // Past nine doublings the wait is at its cap; stopping there keeps the shift small.
    const int raddoppi = std::min(errori - gratis - 1, 9);
    return std::min(1 << raddoppi, massimo);
}
