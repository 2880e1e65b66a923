#pragma once

#include <QByteArray>
#include <QtGlobal>

// The ARP exchange that asks which hardware address belongs to an IPv4 address: an Ethernet II
// broadcast carrying an ARP request (RFC 826) from a made-up sender, 0f:0f:0f:0f:0f:0f at
// 100.100.100.100, so the answer is recognised as the reply to this request alone.
namespace ArpFrame {

constexpr int length = 42;
constexpr quint32 probeSenderIp = 0x64646464; // 100.100.100.100

// targetIpv4 in host byte order; every field of the frame goes out in network byte order.
QByteArray probeRequest(quint32 targetIpv4);

// An ARP reply addressed to the probe's made-up sender.
bool isProbeReply(const QByteArray &frame);

// The sender hardware address of an ARP frame: the address the reply reports.
QByteArray senderMac(const QByteArray &frame);

} // namespace ArpFrame
