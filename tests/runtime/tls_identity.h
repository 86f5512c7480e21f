#pragma once

// A certificate for 127.0.0.1, valid from 2000 to 2100 and signed by itself,
// with its key: for the secure test servers. Trusted only where a test adds
// it to the certificates it trusts.

#include <QSslCertificate>

namespace runtime_test {

inline constexpr char kTestCertificatePem[] = R"(-----BEGIN CERTIFICATE-----
MIIBXDCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABM9TQ1a/SI7QLgin
EgjpUV+IKVICEpF9C2UwupdKhnZpvYqX1ixgnCi7kQ1MSjdfSweSgMLJOwOlwhQZ
a7eb1V6jQzBBMA8GA1UdEQQIMAaHBH8AAAEwDwYDVR0TAQH/BAUwAwEB/zAdBgNV
HQ4EFgQU+aLIpagiKofTQQuUCMv3sXIyHf0wCgYIKoZIzj0EAwIDSAAwRQIgRK+E
eZHbkgrQnqKeueuo5MJLJ27W15uo6wDFIF2Mf18CIQC9evFPRbDhSxZ3kNo4C0D+
0aD8NExjOYb9eAL0rISP+w==
-----END CERTIFICATE-----
)";

inline constexpr char kTestKeyPem[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgG2kOlGOsfV6ektuL
q472FRkSkHEJUAjuJmDc4wVkbfihRANCAATPU0NWv0iO0C4IpxII6VFfiClSAhKR
fQtlMLqXSoZ2ab2Kl9YsYJwou5ENTEo3X0sHkoDCyTsDpcIUGWu3m9Ve
-----END PRIVATE KEY-----
)";

inline QSslCertificate test_certificate() {
    return QSslCertificate(QByteArray(kTestCertificatePem));
}

}  // namespace runtime_test
