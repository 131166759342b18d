// Typed view of the bridge contract: the one home of marker names, wire names and argument keys.
import contract from './bridge-contract.json';

export const bridgeContract = contract;
export const markers = contract.markers;
export const services = contract.services;
export const CHANNEL_ARG_PREFIX = contract.channelArgPrefix;
/** The events the shell sends the page unasked, by their contract key. */
export const shellEvents = contract.events;

export type CommandName = keyof typeof contract.commands;
export type ServiceKey = keyof typeof contract.services;

/** The wire name of a shell service, e.g. "plugin:dialog|save". */
export function wire(key: ServiceKey): string {
  return contract.services[key].wire;
}
