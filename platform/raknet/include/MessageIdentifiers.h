// The one-byte identifiers of the notices a peer hands out through Receive.
// Application messages use identifiers of their own, above these.
#pragma once

enum DefaultMessageIDTypes {
  ID_CONNECTION_REQUEST_ACCEPTED = 13,  // our connection attempt was accepted
  ID_CONNECTION_ATTEMPT_FAILED = 14,    // nobody answered, or the handshake broke off
  ID_ALREADY_CONNECTED = 15,
  ID_NEW_INCOMING_CONNECTION = 16,       // a remote system connected to us
  ID_NO_FREE_INCOMING_CONNECTIONS = 17,  // the remote system is full
  ID_DISCONNECTION_NOTIFICATION = 18,    // the remote system closed the connection
  ID_CONNECTION_LOST = 19,               // the remote system stopped answering
  ID_RSA_PUBLIC_KEY_MISMATCH = 20,       // one side secures its connections, the other not
  ID_CONNECTION_BANNED = 21,
  ID_INVALID_PASSWORD = 22  // the remote system refused our password
};
